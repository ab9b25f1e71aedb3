/*
 * The three pattern calls meet in Play, which counts and perhaps logs them; the switch, the
 * verbose flag and the counts are globals shared by these functions.
 */
#include "engine/Haptics.h"

#include "engine/Log.h"

namespace {
bool g_enabled = true;
bool g_verbose = false;
// Indexed by the value of Pattern, so adding a pattern means enlarging this and ResetCounts.
int g_counts[3] = {0, 0, 0};

void Play(Haptics::Pattern pattern, const char* name) {
  if (!g_enabled) return;
  ++g_counts[static_cast<int>(pattern)];
  if (g_verbose) Debug::Log(std::string("Haptics: ") + name);
}
}  // namespace

namespace Haptics {
void SetEnabled(bool enabled) { g_enabled = enabled; }
bool IsEnabled() { return g_enabled; }
void Light() { Play(Pattern::Light, "light"); }
void Success() { Play(Pattern::Success, "success"); }
void Failure() { Play(Pattern::Failure, "failure"); }
int PlayedCount(Pattern pattern) { return g_counts[static_cast<int>(pattern)]; }
void ResetCounts() { g_counts[0] = g_counts[1] = g_counts[2] = 0; }
void SetVerbose(bool verbose) { g_verbose = verbose; }
}  // namespace Haptics
