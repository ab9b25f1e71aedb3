#include "game/TempSaveLoad.h"

#include <algorithm>
#include <optional>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"

namespace {
struct CompletedCount {
  int cached = -999;  // below -1: not read yet
};
int& CachedCount() { return WorldContext<CompletedCount>().cached; }
}  // namespace

int TempSaveLoad::Mended(int stored, bool warn) {
  // Whatever the file holds, the level after it must be a level number that can still grow.
  if (stored >= 0 && stored <= kMaxCount) return stored;
  int usable = stored < 0 ? 0 : kMaxCount;
  if (warn)
    Debug::LogWarning(Preferences::FilePath() + ": \"" + KEY_LastComplitedLevel + "\" holds " + std::to_string(stored) +
                      ", outside 0.." + std::to_string(kMaxCount) + "; counting from " + std::to_string(usable));
  return usable;
}

int TempSaveLoad::LastComplitedLevel() {
  if (CachedCount() >= -1) return CachedCount();
  CachedCount() = Mended(Preferences::GetInt(KEY_LastComplitedLevel, 0), true);
  return CachedCount();
}

int TempSaveLoad::AddCompletedLevel() {
  bool cached = CachedCount() >= -1;
  std::optional<int> stored = Preferences::UpdateInt(KEY_LastComplitedLevel, 0, [cached](int count) {
    return std::min(Mended(count, !cached) + 1, kMaxCount);
  });
  // A store that failed has said so; the game still moves on to the next level.
  CachedCount() = stored ? *stored : std::min(LastComplitedLevel() + 1, kMaxCount);
  return CachedCount();
}

void TempSaveLoad::LastComplitedLevel(int value) {
  CachedCount() = value;
  Preferences::SetInt(KEY_LastComplitedLevel, value);
}

void TempSaveLoad::Forget() { CachedCount() = -999; }
