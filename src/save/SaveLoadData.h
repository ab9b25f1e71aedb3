#pragma once
// Everything that survives a restart: progress (level, coins), the sound and vibration settings
// and which tutorials were seen. Plain structs with a StoredValue at every leaf; the game's copy
// belongs to the save store (SLS::Data()). VisitRecord names every leaf in the order the
// stored text lists them, so the writer and the reader cannot disagree.
#include <map>
#include <string>
#include <vector>

#include "save/StoredValue.h"

struct GameData {
  StoredValue<int> Level{1};         // the start screen's label; the debug level loader sets it
  StoredValue<int> Coins{0};         // the coin counter listens to it
  StoredValue<int> LevelDisplay{1};  // the debug level loader sets it
  StoredValue<bool> TutorialShown{false};
};

struct SettingsData {
  StoredValue<bool> SoundEnabled{true};
  StoredValue<bool> VibrationEnabled{true};  // also switches haptics at each level's start
};

struct TutorialData {
  StoredValue<std::vector<int>> Passed;  // numbers of the passed tutorials, appended in place
};

// The player's own levels (the editor's files), by file stem: the best stars each was won with.
struct CustomLevelsData {
  // The most levels whose stars are kept; a record holding more is refused, not trimmed.
  static constexpr size_t kMaxLevels = 2000;
  StoredValue<std::map<std::string, int>> Stars;  // written only once it holds a level
};

struct SaveLoadData {
  GameData Game;
  SettingsData Settings;
  ::TutorialData TutorialData;
  CustomLevelsData CustomLevels;
};

// Calls visit(section, name, leaf) for every leaf of `data` (const or not), in stored order.
template <class Data, class Visit>
void VisitRecord(Data& data, Visit&& visit) {
  visit("Game", "Level", data.Game.Level);
  visit("Game", "Coins", data.Game.Coins);
  visit("Game", "LevelDisplay", data.Game.LevelDisplay);
  visit("Game", "TutorialShown", data.Game.TutorialShown);
  visit("Settings", "SoundEnabled", data.Settings.SoundEnabled);
  visit("Settings", "VibrationEnabled", data.Settings.VibrationEnabled);
  visit("TutorialData", "Passed", data.TutorialData.Passed);
  visit("CustomLevels", "Stars", data.CustomLevels.Stars);
}
