#include "engine/Haptics.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace {
// One World's switch and counts: a new World starts switched on and with nothing played.
struct HapticsState {
  bool enabled = true;
  bool verbose = false;
  int counts[3] = {0, 0, 0};
};
HapticsState& HapticsOfWorld() { return WorldContext<HapticsState>(); }

void Play(Haptics::Pattern pattern, const char* name) {
  HapticsState& s = HapticsOfWorld();
  if (!s.enabled) return;
  ++s.counts[static_cast<int>(pattern)];
  if (s.verbose) Debug::Log(std::string("Haptics: ") + name);
}
}  // namespace

namespace Haptics {
void SetEnabled(bool enabled) { HapticsOfWorld().enabled = enabled; }
bool IsEnabled() { return HapticsOfWorld().enabled; }
void Light() { Play(Pattern::Light, "light"); }
void Success() { Play(Pattern::Success, "success"); }
void Failure() { Play(Pattern::Failure, "failure"); }
int PlayedCount(Pattern pattern) { return HapticsOfWorld().counts[static_cast<int>(pattern)]; }
void ResetCounts() { HapticsOfWorld().counts[0] = HapticsOfWorld().counts[1] = HapticsOfWorld().counts[2] = 0; }
void SetVerbose(bool verbose) { HapticsOfWorld().verbose = verbose; }
}  // namespace Haptics
