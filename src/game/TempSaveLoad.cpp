#include "game/TempSaveLoad.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"

namespace {
struct CompletedCount {
  int cached = -999;  // below -1: not read yet
};
int& CachedCount() { return WorldContext<CompletedCount>().cached; }
}  // namespace

int TempSaveLoad::LastComplitedLevel() {
  if (CachedCount() >= -1) return CachedCount();
  int stored = Preferences::GetInt(KEY_LastComplitedLevel, 0);
  // Whatever the file holds, the level after it must be a level number that can still grow.
  if (stored < 0 || stored > kMaxCount) {
    Debug::LogWarning(Preferences::FilePath() + ": \"" + KEY_LastComplitedLevel + "\" holds " + std::to_string(stored) +
                      ", outside 0.." + std::to_string(kMaxCount) + "; counting from " +
                      std::to_string(stored < 0 ? 0 : kMaxCount));
    stored = stored < 0 ? 0 : kMaxCount;
  }
  CachedCount() = stored;
  return stored;
}

void TempSaveLoad::LastComplitedLevel(int value) {
  CachedCount() = value;
  Preferences::SetInt(KEY_LastComplitedLevel, value);
}
