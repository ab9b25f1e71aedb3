/*
 * Serves the completed-level count from a process-wide cache: the getter asks the preferences only
 * while the cache holds a value below -1, and the setter writes both places together.
 */
#include "game/TempSaveLoad.h"

#include "engine/Log.h"
#include "engine/Preferences.h"

int TempSaveLoad::LastComplitedLevel() {
  // The range check covers only numbers read from the preferences; a -1 given to the setter comes
  // back unchanged.
  if (_lastComplitedLevel >= -1) return _lastComplitedLevel;
  int stored = Preferences::GetInt(KEY_LastComplitedLevel, 0);
  // Whatever the file holds, the level after it must be a level number that can still grow.
  if (stored < 0 || stored > kMaxCount) {
    Debug::LogWarning(Preferences::FilePath() + ": \"" + KEY_LastComplitedLevel + "\" holds " + std::to_string(stored) +
                      ", outside 0.." + std::to_string(kMaxCount) + "; counting from " +
                      std::to_string(stored < 0 ? 0 : kMaxCount));
    stored = stored < 0 ? 0 : kMaxCount;
  }
  _lastComplitedLevel = stored;
  return _lastComplitedLevel;
}

void TempSaveLoad::LastComplitedLevel(int value) {
  _lastComplitedLevel = value;
  Preferences::SetInt(KEY_LastComplitedLevel, value);
}

void TempSaveLoad::Forget() { _lastComplitedLevel = -999; }
