#include "game/TempSaveLoad.h"

#include <algorithm>
#include <optional>

#include "engine/Log.h"
#include "engine/Preferences.h"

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
  if (_lastComplitedLevel >= -1) return _lastComplitedLevel;
  _lastComplitedLevel = Mended(Preferences::GetInt(KEY_LastComplitedLevel, 0), true);
  return _lastComplitedLevel;
}

int TempSaveLoad::AddCompletedLevel() {
  bool cached = _lastComplitedLevel >= -1;
  std::optional<int> stored = Preferences::UpdateInt(KEY_LastComplitedLevel, 0, [cached](int count) {
    return std::min(Mended(count, !cached) + 1, kMaxCount);
  });
  // A store that failed has said so; the game still moves on to the next level.
  _lastComplitedLevel = stored ? *stored : std::min(LastComplitedLevel() + 1, kMaxCount);
  return _lastComplitedLevel;
}

void TempSaveLoad::LastComplitedLevel(int value) {
  _lastComplitedLevel = value;
  Preferences::SetInt(KEY_LastComplitedLevel, value);
}

void TempSaveLoad::Forget() { _lastComplitedLevel = -999; }
