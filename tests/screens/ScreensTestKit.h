#pragma once
// Shared set-up for the screens tests.
// ScreensWorld: a bare world with a scene, for the screens' own timing (frames of 1/64 s, so
// the waits of the tests are whole frames with no rounding).
// LevelScreens: the game's session playing level 1 headless on fresh progress (a scratch
// preference folder), with the screens of its overlay found by name, and clicks on them made the
// way a player makes them: the pointer pressed and released over the button on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Session.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Preferences.h"
#include "engine/ProjectSettings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UILayout.h"
#include "game/GameC.h"
#include "game/TempSaveLoad.h"
#include "save/SaveLoadSystem.h"
#include "ui/MenuUI.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsUI.h"
#include "ui/WinUI.h"

namespace screens_test {

inline constexpr float kTick = 1.0f / 64.0f;
inline const std::string kGameAssets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";

class ScreensWorld : public ::testing::Test {
 protected:
  void SetUp() override { world.CreateScene("Test"); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kTick);
  }
  World world;
};

class LevelScreens : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "holeway-screens-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    Preferences::SetDataDir(dataDir);
    Start(1);
  }
  void TearDown() override {
    session.reset();
    Preferences::SetDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // A new session on level `level`, as a new run of the program.
  void Start(int level) {
    session.reset();
    session = std::make_unique<Session>();
    std::string error;
    bool bad = false;
    SessionSetup setup{kGameAssets, level, "", 1, screen};
    ASSERT_TRUE(session->Start(setup, error, bad)) << error;
    Frames(3);  // the level wakes, starts, and its overlay is set up
  }

  World& world() { return session->world(); }
  void Frames(int n, bool back = false) {
    for (int i = 0; i < n; ++i) session->Step(kFrame, false, Vector2(1, 1), back && i == 0);
  }
  // The first object of this name in the level, active or not.
  GameObject* Named(const std::string& name) {
    for (auto& scene : world().scenes())
      for (auto& root : scene->roots())
        if (GameObject* found = NamedUnder(root.get(), name)) return found;
    return nullptr;
  }
  static GameObject* NamedUnder(GameObject* object, const std::string& name) {
    if (object->name == name && object->IsAlive()) return object;
    for (auto& child : object->children())
      if (GameObject* found = NamedUnder(child.get(), name)) return found;
    return nullptr;
  }
  template <class T>
  T* Find() {
    return world().FindObjectOfType<T>(true);
  }
  // Where the object shows on the screen (its rectangle's centre), or (-1, -1) when it is not
  // drawn (inactive, or under an inactive parent).
  Vector2 CentreOf(const GameObject* object) {
    for (const UIElement& e : CollectUI(world(), world().screenSize))
      if (e.object == object) return e.LocalToScreen(e.rect.center());
    return Vector2(-1.0f);
  }
  // Presses and releases the pointer over the object, a frame each, as a tap does.
  void Click(const std::string& name) {
    GameObject* object = Named(name);
    ASSERT_NE(object, nullptr) << name;
    Vector2 at = CentreOf(object);
    ASSERT_GE(at.x, 0.0f) << name << " is not on the screen";
    session->Step(kFrame, true, at);
    session->Step(kFrame, false, at);
  }

  Vector2 screen{1280.0f, 720.0f};
  std::unique_ptr<Session> session;
  std::string dataDir;
};

}  // namespace screens_test
