#pragma once
// Shared set-up for the effect and hint tests: a world with the game's project settings (so the
// real effect prefabs of assets/prefabs/vfx/ load), a game controller holding the theme, a
// VFXManager with every template of the game set, and readings of the pool's copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "effects/Registration.h"
#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registration.h"
#include "engine/ui/Registration.h"
#include "game/GameC.h"
#include "ui/Registration.h"

namespace effects_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// Every effect prefab the game ships, by file name without ".json".
inline std::vector<std::string> EffectPrefabNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(HOLEWAY_SOURCE_DIR) + "/assets/prefabs/vfx"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class EffectsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEffectsComponents();
    RegisterRenderComponents();
    RegisterUIComponents();
    RegisterGameUIComponents();
    std::string error;
    ASSERT_TRUE(ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", ProjectSettings::Current(), error))
        << error;
    world.SetActiveScene(&world.CreateScene("Test"));
    game = GameObject::Create("GameC")->AddComponent<GameC>();
    vfx = GameObject::Create("VFXManager")->AddComponent<VFXManager>();
  }

  static PrefabRef Effect(const std::string& name) {
    PrefabRef prefab = PrefabLibrary::Load("vfx/" + name);
    EXPECT_TRUE(prefab) << name;
    return prefab;
  }
  // The templates level 1 sets.
  void SetGameTemplates() {
    vfx->boxDestroyVFXTemplate = Effect("BoxDebris");
    vfx->bonusVFXTemplate = Effect("BonusSparkle");
    vfx->bombVFXTemplate = Effect("BombBlast");
    vfx->groundCommonVFXTemplate = Effect("GroundDustCommon");
    vfx->groundNightVFXTemplate = Effect("GroundDustNight");
    vfx->groundBankVFXTemplate = Effect("GroundDustBank");
    vfx->groundRedVFXTemplate = Effect("GroundDustRed");
    vfx->groundGreenVFXTemplate = Effect("GroundDustGreen");
    vfx->runVFXTemplate = Effect("RunPuff");
    vfx->rescuePlayerVFXTemplate = Effect("RescueBurst");
    vfx->wallDestroyVFXTemplate = Effect("BoxDebris");
    vfx->fightVFXTemplates = {Effect("HitSparks"), Effect("HitFlash")};
  }

  // The roots of the scene named `name`.
  std::vector<GameObject*> Roots(const std::string& name) const {
    std::vector<GameObject*> found;
    for (const auto& root : world.activeScene()->roots())
      if (root->name == name && root->IsAlive()) found.push_back(root.get());
    return found;
  }
  // The live copies under the pool, if there is one.
  std::vector<GameObject*> Copies() const {
    std::vector<GameObject*> copies;
    for (GameObject* pool : Roots("VFXPool"))
      for (const auto& child : pool->children())
        if (child->IsAlive()) copies.push_back(child.get());
    return copies;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }

  World world;
  GameC* game = nullptr;
  VFXManager* vfx = nullptr;
};

}  // namespace effects_test
