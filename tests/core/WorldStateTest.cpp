// Game state belongs to the World: a World made after another, or inside one (a session inside a
// test), starts with none of the other's managers, randomness, settings, haptics or listeners,
// and leaves the other's alone.
#include <gtest/gtest.h>

#include "core/BehaviourSingleton.h"
#include "core/InputSystem.h"
#include "core/MonoSingletons.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

class WorldManager : public BehaviourSingleton<WorldManager> {};
class WorldMono : public MonoSingletons<WorldMono> {};

namespace {

struct Managers {
  WorldManager* manager;
  WorldMono* mono;
  InputSystem* input;
};

// The three kinds of recorded instance, on one object of a new scene of the current World.
Managers MakeManagers() {
  World::Current().SetActiveScene(&World::Current().CreateScene("Level"));
  GameObject* holder = GameObject::Create("Managers");
  return {holder->AddComponent<WorldManager>(), holder->AddComponent<WorldMono>(), holder->AddComponent<InputSystem>()};
}

TEST(WorldState, AWorldMadeAfterAnotherStartsWithNoneOfItsState) {
  LogCapture log;  // the empty singleton reads write a line each
  Connection heardInFirst;  // kept past the first World, as a forgotten listener would be
  float firstDraw = 0.0f;
  {
    World first;
    MakeManagers();
    firstDraw = Random::Value();
    for (int i = 0; i < 5; ++i) Random::Value();
    ProjectSettings::Current().layerNames[8] = "Player";
    Haptics::Success();
    Haptics::SetEnabled(false);
    heardInFirst = SceneManager::sceneLoaded().Connect([](Scene&, LoadSceneMode) {});
  }

  World second;
  EXPECT_FALSE(WorldManager::IsInitiated());
  EXPECT_EQ(WorldMono::Instance(), nullptr);
  EXPECT_EQ(InputSystem::Instance(), nullptr);
  EXPECT_EQ(Random::Value(), firstDraw) << "the generator starts again from its seed";
  EXPECT_EQ(ProjectSettings::Current().NameToLayer("Player"), -1) << "the default settings";
  EXPECT_TRUE(Haptics::IsEnabled());
  EXPECT_EQ(Haptics::PlayedCount(Haptics::Pattern::Success), 0);
  EXPECT_EQ(SceneManager::sceneLoaded().Count(), 0u) << "the first World's listener is not this one's";
}

TEST(WorldState, AWorldInsideAnotherKeepsItsOwnManagersAndLeavesTheOthersAlone) {
  LogCapture log;
  World outer;
  Managers outside = MakeManagers();
  Haptics::SetEnabled(false);
  {
    World inner;
    EXPECT_FALSE(WorldManager::IsInitiated());
    EXPECT_EQ(WorldMono::Instance(), nullptr);
    EXPECT_EQ(InputSystem::Instance(), nullptr);
    EXPECT_TRUE(Haptics::IsEnabled());

    // Not duplicates of the outer World's: each is its World's first.
    Managers inside = MakeManagers();
    inner.Frame(0.0f);
    ASSERT_TRUE(inside.manager->IsAlive());
    EXPECT_EQ(WorldManager::Instance(), inside.manager);
    EXPECT_EQ(WorldMono::Instance(), inside.mono);
    EXPECT_EQ(InputSystem::Instance(), inside.input);
  }
  EXPECT_EQ(WorldManager::Instance(), outside.manager);
  EXPECT_EQ(WorldMono::Instance(), outside.mono);
  EXPECT_EQ(InputSystem::Instance(), outside.input);
  EXPECT_FALSE(Haptics::IsEnabled());
}

}  // namespace
