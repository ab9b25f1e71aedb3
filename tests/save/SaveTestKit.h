#pragma once
// What the save tests share: an empty data folder per test, a world with a first scene, the
// save store woken the way a scene brings it, frames of a fixed step, and a watch that notes
// every text that reaches the preference "Data" and when.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "save/RecordText.h"
#include "save/SaveLoadSystem.h"

namespace savetest {

// The stored text of a record with every default.
inline const std::string kDefaultText =
    R"({"Game":{"Level":{"Value":1},"Coins":{"Value":0},"LevelDisplay":{"Value":1},"TutorialShown":{"Value":false}},)"
    R"("Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},"TutorialData":{"Passed":{"Value":[]}}})";

// Every leaf of a record, comparable and printable.
struct Snapshot {
  int level = 1, coins = 0, levelDisplay = 1;
  bool tutorialShown = false, sound = true, vibration = true;
  std::vector<int> passed;
  std::map<std::string, int> stars;  // the player's levels'
  bool operator==(const Snapshot&) const = default;
};
inline Snapshot Snap(const SaveLoadData& d) {
  return {d.Game.Level.Value(),           d.Game.Coins.Value(),          d.Game.LevelDisplay.Value(),
          d.Game.TutorialShown.Value(),   d.Settings.SoundEnabled.Value(), d.Settings.VibrationEnabled.Value(),
          d.TutorialData.Passed.Value(),  d.CustomLevels.Stars.Value()};
}
inline void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << "{Level " << s.level << ", Coins " << s.coins << ", LevelDisplay " << s.levelDisplay << ", TutorialShown "
      << s.tutorialShown << ", Sound " << s.sound << ", Vibration " << s.vibration << ", Passed [";
  for (size_t i = 0; i < s.passed.size(); ++i) *os << (i ? "," : "") << s.passed[i];
  *os << "]";
  for (const auto& [stem, n] : s.stars) *os << ", " << stem << " " << n;
  *os << "}";
}

// An empty data folder for the preferences, removed afterwards.
class DataFolder {
 public:
  DataFolder() {
    char pattern[] = "/tmp/holeway-save-XXXXXX";
    if (!mkdtemp(pattern)) ADD_FAILURE() << "no temporary folder";
    path = pattern;
    Preferences::SetDataDir(path.string());
  }
  ~DataFolder() {
    Preferences::SetDataDir("");
    std::filesystem::remove_all(path);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  std::filesystem::path path;
};

inline std::optional<std::string> StoredText() {
  if (!Preferences::HasKey(SaveLoadSystem::DataKey)) return std::nullopt;
  return Preferences::GetString(SaveLoadSystem::DataKey);
}

// One test's world: the first scene, the store and a clock of fixed frames.
class SaveFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  SaveFixture() : first(&world.CreateScene("First", 0)) { world.SetActiveScene(first); }

  // A store on its own object in the first scene, woken (and so loaded) at once.
  SaveLoadSystem* MakeStore(float saveDelay = 1.0f, const std::string& name = "SaveLoadSystem") {
    auto object = GameObject::CreateDetached(name);
    auto* store = object->AddComponent<SaveLoadSystem>();
    store->saveDelay = saveDelay;
    first->AddRoot(std::move(object));
    return store;
  }

  // One frame; notes the stored text when a frame's work changed it.
  void Frame() {
    world.Frame(kStep);
    Watch();
  }
  void RunFor(double seconds) {
    double end = world.time.unscaledTime + seconds - kStep / 2;
    while (world.time.unscaledTime < end) Frame();
  }
  // Notes a change of the stored text made outside a frame (a setter, a forced write).
  void Watch() {
    std::optional<std::string> now = StoredText();
    if (now && (writes.empty() || writes.back().text != *now)) writes.push_back({world.time.unscaledTime, *now});
  }

  struct Write {
    double at;  // unscaled seconds when it was seen
    std::string text;
  };

  DataFolder folder;  // before the world: the store's last write happens as the world goes
  LogCapture log;
  World world;
  Scene* first;
  std::vector<Write> writes;
};

}  // namespace savetest
