// The alternative level front: its warning without a provider, and a template provider that
// builds the level announced at level start.
#include "FlowTestKit.h"
#include "game/GameC.h"
#include "game/LevelProviders.h"
#include "game/LevelsController.h"

namespace flow_test {
namespace {

const std::string kNoProvider = "Провайдер не выбран! Так это не работает";

class LevelFront : public FlowWorld {
 protected:
  // The base setup runs first, then the manager and scene "A", because AddRoot puts the game
  // controller into whichever scene is active at that moment.
  void SetUp() override {
    FlowWorld::SetUp();
    MakeManager({"A", "B", "C"});
    Open("A");
    auto holder = GameObject::CreateDetached("Game");
    game = holder->AddComponent<GameC>();
    SceneManager::GetActiveScene()->AddRoot(std::move(holder));
  }
  // A null `provider` is allowed and is how the tests reach the warning. It is assigned before the
  // holder joins the scene, so the controller already has it when its first frame runs.
  LevelsController* AddController(GameObject* provider) {
    auto holder = GameObject::CreateDetached("Levels");
    auto* controller = holder->AddComponent<LevelsController>();
    controller->levelProviderObject = provider;
    SceneManager::GetActiveScene()->AddRoot(std::move(holder));
    world.Frame(kFrame);  // its first frame: it listens from then on
    return controller;
  }
  // A template provider with one template per name (an object of that name).
  TemplateLevelsProvider* AddTemplates(const std::vector<std::string>& names) {
    auto holder = GameObject::CreateDetached("Templates");
    auto* provider = holder->AddComponent<TemplateLevelsProvider>();
    for (const auto& n : names) {
      auto prefab = std::make_shared<Prefab>();
      // The description carries only a name, which is enough for Count() to tell which template
      // was copied.
      prefab->description = Json{{"name", n}};
      provider->levels.push_back(prefab);
    }
    // Taken before the move, which leaves `holder` empty; the scene owns the object from then on,
    // and the tests hand this pointer to AddController().
    providerObject = holder.get();
    SceneManager::GetActiveScene()->AddRoot(std::move(holder));
    return provider;
  }
  // Live copies of the template `name`.
  int Count(const std::string& name) const {
    int n = 0;
    // Only roots are searched, and one that is no longer alive but still listed does not count.
    // Each match adds 1, so "T2" counts the live roots named "T2(Clone)".
    for (auto& root : SceneManager::GetActiveScene()->roots()) n += root->IsAlive() && root->name == name + "(Clone)";
    return n;
  }

  GameC* game = nullptr;
  GameObject* providerObject = nullptr;
};

TEST_F(LevelFront, WithoutAProviderWarnsOnceAndIgnoresTheLevelStart) {
  LevelsController* controller = AddController(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, kNoProvider), 1);
  EXPECT_EQ(controller->LevelsCount(), 0);
  game->OnLevelStart.Invoke(1);
  EXPECT_EQ(LevelsController::Instance(), controller);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(LevelFront, TheFirstControllerStaysTheInstance) {
  LevelsController* first = AddController(nullptr);
  AddController(nullptr);
  EXPECT_EQ(LevelsController::Instance(), first);
  // Each controller without a provider warns for itself, including the second one, which does not
  // become the instance.
  EXPECT_EQ(log.Count(LogLevel::Warning, kNoProvider), 2);
}

TEST_F(LevelFront, ATemplateProviderBuildsTheAnnouncedLevelCountedAroundItsList) {
  TemplateLevelsProvider* provider = AddTemplates({"T1", "T2"});
  LevelsController* controller = AddController(providerObject);
  EXPECT_EQ(log.Count(LogLevel::Warning, kNoProvider), 0);
  EXPECT_EQ(controller->LevelsCount(), 2);

  // Level numbers count from 1 and wrap around the list: with two templates, 2 builds T2 and 3
  // comes back to T1.
  game->OnLevelStart.Invoke(2);
  world.Frame(kFrame);
  EXPECT_EQ(Count("T2"), 1);
  game->OnLevelStart.Invoke(3);  // the list starts again
  world.Frame(kFrame);
  EXPECT_EQ(Count("T2"), 0) << "the previous level object is replaced";
  EXPECT_EQ(Count("T1"), 1);
  provider->Reload();
  world.Frame(kFrame);
  // A count of 1 rather than 2 shows that reloading leaves no second copy beside the first.
  EXPECT_EQ(Count("T1"), 1);
}

TEST_F(LevelFront, AGoneControllerNoLongerHearsTheLevelStart) {
  AddTemplates({"T1"});
  LevelsController* controller = AddController(providerObject);
  world.Destroy(controller->gameObject());
  world.Frame(kFrame);
  // The provider is still in the scene, so a T1 could appear here only if the destroyed controller
  // were still listening.
  game->OnLevelStart.Invoke(1);
  world.Frame(kFrame);
  EXPECT_EQ(Count("T1"), 0);
}

TEST_F(LevelFront, TheOtherProvidersGiveTheirCountsAndLoadNothing) {
  auto holder = GameObject::CreateDetached("Providers");
  auto* scenes = holder->AddComponent<SceneLevelsProvider>();
  auto* custom = holder->AddComponent<CustomLevelsProvider>();
  SceneManager::GetActiveScene()->AddRoot(std::move(holder));
  EXPECT_EQ(scenes->LevelsCount(), 4) << "five scenes in the build list, the first is not a level";
  EXPECT_EQ(custom->LevelsCount(), 0);
  // 2 lies within the scene provider's count of 4 but beyond the custom provider's 0; in both
  // cases "A" must remain the one loaded scene.
  scenes->LoadLevel(2);
  custom->LoadLevel(2);
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace flow_test
