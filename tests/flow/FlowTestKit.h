#pragma once
// The flow tests' ground: a scratch preference folder (fresh progress), the small project of
// tests/flow/data (a first scene and three levels A, B, C), and a world or a whole session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/EngineRegistration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/Registration.h"
#include "game/SceneCustomManager.h"
#include "game/TempSaveLoad.h"

namespace flow_test {

inline constexpr float kFrame = 1.0f / 60.0f;
inline const std::string kProject = std::string(HOLEWAY_SOURCE_DIR) + "/tests/flow/data";
inline const std::string kGameAssets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";

// Fresh progress in a folder of its own, and the project settings given back afterwards.
class FreshProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "holeway-flow-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    Preferences::SetDataDir(dataDir);
  }
  void TearDown() override {
    Preferences::SetDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  // As if `wins` levels had been won in earlier runs (before this run read the count).
  void StoreCompleted(int wins) { Preferences::SetInt("LastComplitedLevel", wins); }

  std::string dataDir;
};

// A world on the flow project, where scenes load through the scene manager.
class FlowWorld : public FreshProgress {
 protected:
  void SetUp() override {
    FreshProgress::SetUp();
    RegisterEngineComponents();
    RegisterGameComponents();
    std::string error;
    ASSERT_TRUE(ProjectFile::Read(kProject + "/project.json", ProjectSettings::Current(), error)) << error;
  }
  // A numbering manager made in code in the scene that survives loads, as the first scene makes it.
  SceneCustomManager* MakeManager(const std::vector<std::string>& names) {
    auto holder = GameObject::CreateDetached("SceneCustomManager");
    auto* manager = holder->AddComponent<SceneCustomManager>();
    manager->sceneNames = names;
    manager->singletonType = SingletonType::DontDestroyOnLoad;
    world.dontDestroyOnLoadScene().AddRoot(std::move(holder));
    return manager;
  }
  // Loads a scene of the build list and lets it come to life.
  void Open(const std::string& scene) {
    SceneManager::LoadScene(scene);
    world.Frame(kFrame);
  }
  std::vector<std::string> Loaded() const {
    std::vector<std::string> out;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i)->name());
    return out;
  }

  World world;
  LogCapture log;
};

// A whole session on a project, as the executable plays it.
class FlowSession : public FreshProgress {
 protected:
  // Starts a session; false (with the test failed) when it refuses.
  bool Start(const std::string& assets, std::optional<int> level = std::nullopt) {
    SessionSetup setup;
    setup.assetsDir = assets;
    setup.level = level;
    std::string error;
    bool badValue = false;
    bool ok = session.Start(setup, error, badValue);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session.Step(kFrame, false, Vector2(0, 0));
  }

  LogCapture log;
  Session session;
};

}  // namespace flow_test
