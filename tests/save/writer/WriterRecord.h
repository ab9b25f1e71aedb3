#pragma once
// The record the crash test's writer stores at step k: every leaf follows from k, and the list
// grows and shrinks, so a stored text can be checked as a whole step and never a mix.
#include "save/RecordText.h"
#include "save/SaveLoadData.h"

namespace writerrecord {

inline std::vector<int> PassedAt(int k) {
  std::vector<int> passed;
  for (int i = 0; i < k % 37; ++i) passed.push_back(k - i);
  return passed;
}

// Sets every leaf through its setter, as the game does.
inline void SetFrom(int k, SaveLoadData& data) {
  data.Game.Level.SetValue(k);
  data.Game.Coins.SetValue(k);
  data.Game.LevelDisplay.SetValue(k + 1);
  data.Game.TutorialShown.SetValue(k % 2 == 1);
  data.Settings.SoundEnabled.SetValue(k % 3 != 0);
  data.Settings.VibrationEnabled.SetValue(k % 5 != 0);
  data.TutorialData.Passed.SetValue(PassedAt(k));
}

// Whether `data` is exactly step k (step 0: the defaults).
inline bool IsStep(const SaveLoadData& data, int k) {
  if (k == 0) {
    SaveLoadData defaults;
    return RecordToText(defaults) == RecordToText(data);
  }
  return data.Game.Level.Value() == k && data.Game.Coins.Value() == k && data.Game.LevelDisplay.Value() == k + 1 &&
         data.Game.TutorialShown.Value() == (k % 2 == 1) && data.Settings.SoundEnabled.Value() == (k % 3 != 0) &&
         data.Settings.VibrationEnabled.Value() == (k % 5 != 0) && data.TutorialData.Passed.Value() == PassedAt(k);
}

}  // namespace writerrecord
