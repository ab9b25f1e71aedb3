#pragma once
// The layer table every level test runs with (set once: layer numbers are cached for the whole
// run, as in the game).
#include <gtest/gtest.h>

#include "engine/ProjectSettings.h"

namespace level_test {

enum Layer : int {
  kDefault = 0,
  kTransparentFX = 1,
  kIgnoreRaycast = 2,
  kWater = 4,
  kUI = 5,
  kPlayer = 8,
  kEnemy = 9,
  kGround = 10,
  kDestroyableDefault = 11,
  kTriggerZone = 12,
  kKill = 13,
  kBonus = 14,
  kGroundBorder = 15,
  kDetector = 17,  // "Trash" is left out on purpose: the table lacks it at first
};

inline void InstallLayerTable() {
  ProjectSettings& s = ProjectSettings::Current();
  s = ProjectSettings();
  const std::pair<int, const char*> names[] = {
      {kDefault, "Default"},   {kTransparentFX, "TransparentFX"}, {kIgnoreRaycast, "Ignore Raycast"},
      {kWater, "Water"},       {kUI, "UI"},                       {kPlayer, "Player"},
      {kEnemy, "Enemy"},       {kGround, "Ground"},               {kDestroyableDefault, "DestroyableDefault"},
      {kTriggerZone, "TriggerZone"}, {kKill, "Kill"},             {kBonus, "Bonus"},
      {kGroundBorder, "GroundBorder"}, {kDetector, "Detector"},
  };
  for (auto& [layer, name] : names) s.layerNames[static_cast<size_t>(layer)] = name;
}

class LayerTableEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallLayerTable(); }
};

}  // namespace level_test

// hazard_test: the character world of the character tests with the game's own project (its full
// layer table and collision pairs) and its prefabs, for the water, the laser and the start gate.
#include "characters/CharactersTestKit.h"
#include "engine/Prefabs.h"
#include "engine/ProjectFile.h"

namespace hazard_test {

class HazardWorld : public chartest::CharacterWorld {
 protected:
  void SetUp() override {
    saved = ProjectSettings::Current();
    chartest::CharacterWorld::SetUp();
    std::string error;
    ASSERT_TRUE(ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", ProjectSettings::Current(), error))
        << error;
    PrefabLibrary::Clear();
  }
  void TearDown() override {
    chartest::CharacterWorld::TearDown();
    PrefabLibrary::Clear();
    ProjectSettings::Current() = saved;
  }
  // A live copy of a prefab of assets/prefabs/ with its origin at `at`.
  GameObject* Place(const std::string& prefab, const Vector3& at) {
    PrefabRef ref = PrefabLibrary::Load(prefab);
    EXPECT_TRUE(ref) << prefab;
    return ref ? Instantiate(ref, at, Math::Identity) : nullptr;
  }
  // Live copies of a prefab among the scene's roots (splash copies are roots).
  std::vector<GameObject*> Copies(const std::string& prefab) const {
    std::vector<GameObject*> out;
    for (auto& root : world.activeScene()->roots())
      if (root->name == prefab + "(Clone)") out.push_back(root.get());
    return out;
  }
  int CountRoots(const std::string& prefab) const { return static_cast<int>(Copies(prefab).size()); }
  ProjectSettings saved;
};

}  // namespace hazard_test
