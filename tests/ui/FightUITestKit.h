#pragma once
// Shared set-up for the fight HUD tests.
// HudWorld: a world with one scene, a HUD built the way the prefab builds it (a FightUI over an
// inactive root holding widget slots, each with a main picture, a blink layer and an inactive
// dead mark), and bare characters whose health the tests write. Frames are 1/50 s, so a
// blinkTime of 0.1 s is five frames a half.
// HudScene: the game's session playing tests/ui/data/hud-fight.json (made by
// scripts/make-fight-ui-prefabs): the FightUI prefab over a duel of the stick-figure prefabs on
// the real physics and animation, with one more fighter a side standing off.
// HudPicture: the same scene drawn in a window on a private Xvfb, shot to PNG files (into
// HOLEWAY_PICTURE_DIR when set, to look at them; else a scratch folder) and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>  // its implementation comes with the renderer's image reader

#include "app/Harness.h"
#include "app/ComponentTable.h"
#include "app/Session.h"
#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/gl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "engine/window/Window.h"
#include "ui/CharacterHealthWidget.h"
#include "ui/FightUI.h"

namespace fightui_test {

inline constexpr float kFrame = 0.02f;
inline constexpr float kBlinkTime = 0.1f;
inline const Color kPeak{1.0f, 0.9f, 0.3f, 0.8f};
inline const Color kMainColor{0.2f, 0.6f, 0.9f, 1.0f};

class HudWorld : public ::testing::Test {
 protected:
  void SetUp() override { world.CreateScene("Test"); }
  void TearDown() override {
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  // Frames until `seconds` of game time have passed (rounded to whole frames).
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  // A slot under `parent` (or a root of its own): main, blink (clear) and dead (inactive) images.
  CharacterHealthWidget* Widget(GameObject* parent = nullptr, const std::string& name = "Slot") {
    GameObject* slot = parent ? parent->AddChild(GameObject::CreateDetached(name)) : GameObject::Create(name);
    slot->AddComponent<RectTransform>();
    auto image = [&](const std::string& part) {
      GameObject* o = slot->AddChild(GameObject::CreateDetached(part));
      o->AddComponent<RectTransform>()->Stretch();
      return o->AddComponent<Image>();
    };
    Image* main = image("Main");
    Image* blink = image("Blink");
    Image* dead = image("Dead");
    dead->gameObject()->SetActive(false);
    auto* w = slot->AddComponent<CharacterHealthWidget>();
    w->main = main;
    w->blink = blink;
    w->dead = dead;
    w->blinkTime = kBlinkTime;
    w->colorBlinkMax = kPeak;
    main->color = kMainColor;
    blink->color = Color(kPeak.r, kPeak.g, kPeak.b, 0.0f);
    return w;
  }

  // A HUD: FightUI on a canvas object, its root inactive, `playerSlots` and `enemySlots` widgets.
  struct Hud {
    FightUI* ui = nullptr;
    GameObject* root = nullptr;
    std::vector<CharacterHealthWidget*> players, enemies;
  };
  Hud MakeHud(int playerSlots, int enemySlots) {
    Hud h;
    auto object = GameObject::CreateDetached("FightCanvas");
    object->AddComponent<Canvas>();
    h.root = object->AddChild(GameObject::CreateDetached("HUD"));
    h.root->SetActive(false);
    for (int i = 0; i < playerSlots; ++i) h.players.push_back(Widget(h.root, "Squad" + std::to_string(i)));
    for (int i = 0; i < enemySlots; ++i) h.enemies.push_back(Widget(h.root, "Enemy" + std::to_string(i)));
    h.ui = object->AddComponent<FightUI>();
    h.ui->fightUI = h.root;
    for (auto* w : h.players) h.ui->players.push_back(w);
    for (auto* w : h.enemies) h.ui->enemies.push_back(w);
    world.activeScene()->AddRoot(std::move(object));
    return h;
  }

  template <class T>
  T* Character(const std::string& name, int health = 3) {
    auto* c = GameObject::Create(name)->AddComponent<T>();
    c->health = health;
    return c;
  }
  template <class T>
  std::vector<Handle<T>> Characters(int n, const std::string& name) {
    std::vector<Handle<T>> list;
    for (int i = 0; i < n; ++i) list.push_back(Character<T>(name + std::to_string(i)));
    return list;
  }

  static float BlinkAlpha(const CharacterHealthWidget* w) { return w->blink->color.a; }
  static bool DeadShown(const CharacterHealthWidget* w) { return w->dead->gameObject()->activeSelf(); }
  static bool Shown(const CharacterHealthWidget* w) { return w->gameObject()->activeSelf(); }

  World world;
};

class HudScene : public ::testing::Test {
 protected:
  void SetUp() override { Play({1280.0f, 720.0f}); }
  void Play(const Vector2& screen) {
    SessionSetup setup;
    setup.screenSize = screen;
    setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
    setup.scenePath = std::string(HOLEWAY_SOURCE_DIR) + "/tests/ui/data/hud-fight.json";
    std::string error;
    bool badValue = false;
    ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
    Frames(1);
    ASSERT_FALSE(session.loadFailed());
    ui = session.world().FindObjectOfType<FightUI>();
    ASSERT_NE(ui, nullptr) << "the prefab brings its FightUI";
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session.Step(kFrame, false, Vector2(0, 0));
  }
  template <class T>
  T* Fighter(const std::string& name) {
    GameObject* o = session.world().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // The open HUD's picture of a widget, on the screen (pixels from the bottom left).
  UIRect ScreenRect(const CharacterHealthWidget* widget, const Vector2& screen) const {
    for (const UIElement& e : CollectUI(session.world(), screen))
      if (e.graphic == widget->main.Get()) {
        Vector2 a = e.LocalToScreen(e.rect.min), b = e.LocalToScreen(e.rect.max);
        return {glm::min(a, b), glm::max(a, b)};
      }
    return {};
  }

  Session session;
  FightUI* ui = nullptr;
};

// An RGB picture read back from a PNG, rows from the bottom, as the screen rectangles count.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
inline Picture ReadPicture(const std::string& path) {
  Picture p;
  int n = 0;
  // The texture cache turns this on for every texture it loads; say so here rather than rely on it.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
  if (!data) return Picture{};
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

// Calls f(x, y) for the whole pixels inside `r` that the picture has.
template <class F>
void ForPixels(const Picture& p, const UIRect& r, F f) {
  for (int y = std::max(0, static_cast<int>(std::ceil(r.min.y))); y < std::min(p.height, static_cast<int>(r.max.y)); ++y)
    for (int x = std::max(0, static_cast<int>(std::ceil(r.min.x))); x < std::min(p.width, static_cast<int>(r.max.x)); ++x)
      f(x, y);
}

inline int Brightness(const unsigned char* c) { return c[0] + c[1] + c[2]; }

// The mean of r + g + b over the pixels of `r` (0..765).
inline float MeanBrightness(const Picture& p, const UIRect& r) {
  double sum = 0;
  int n = 0;
  ForPixels(p, r, [&](int x, int y) { sum += Brightness(p.At(x, y)), ++n; });
  return n ? static_cast<float>(sum / n) : 0.0f;
}

// The share of pixels of `r` whose r + g + b differ by more than 60 between two pictures.
inline float ChangedShare(const Picture& a, const Picture& b, const UIRect& r) {
  if (a.width != b.width || a.height != b.height) return 1.0f;
  int changed = 0, n = 0;
  ForPixels(a, r, [&](int x, int y) {
    changed += std::abs(Brightness(a.At(x, y)) - Brightness(b.At(x, y))) > 60;
    ++n;
  });
  return n ? static_cast<float>(changed) / n : 0.0f;
}

// Parameterised by the window's size.
class HudPicture : public HudScene, public ::testing::WithParamInterface<Vector2> {
 protected:
  void SetUp() override {
    std::string error;
    if (!display.Start(error, 2000, 2000)) GTEST_SKIP() << error;
    setenv("DISPLAY", display.display().c_str(), 1);
    const char* dir = std::getenv("HOLEWAY_PICTURE_DIR");
    pictures = dir && *dir ? std::string(dir) : scratch.path.string();
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
  }
  // A window of `size` pixels and the duel scene playing at that size.
  void Open(const Vector2& size) {
    window = std::make_unique<Window>();
    renderer = std::make_unique<Renderer>();
    std::string error;
    ASSERT_TRUE(window->Open("Fight HUD", static_cast<int>(size.x), static_cast<int>(size.y), false, error)) << error;
    ASSERT_TRUE(renderer->Init(std::string(HOLEWAY_SOURCE_DIR) + "/assets", error)) << error;
    Play(window->drawableSize());
  }
  // Draws the frame, writes it as `name` (scratch only unless `keep`) and reads it back.
  Picture Shoot(const std::string& name, bool keep) {
    Vector2 size = window->drawableSize();
    session.world().screenSize = size;
    renderer->Render(session.world(), size);
    std::string path = (keep ? pictures : scratch.path.string()) + "/" + name;
    std::string error;
    EXPECT_TRUE(renderer->CapturePNG(path, size, error)) << error;
    window->Swap();
    return ReadPicture(path);
  }

  harness::VirtualDisplay display;
  harness::ScratchDir scratch;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string pictures;
};

}  // namespace fightui_test

// The emoji, tutorial and progress widgets.
// EmojiWorld: a bare world (frames of 1/50 s, fresh preferences) with a camera looking at the
// plane z = 0, a 1280 x 720 canvas and an EmojiManager on it whose template is a minimal emoji
// (follower, shell, face) and whose lists name their occasion ("rescue.png", "Rescued!"), so a
// test reads which occasion showed what.
// LevelOne: the game's session playing level 1 (assets/levels/level1.json) with fresh progress.
// LevelOnePicture: the same in a window on a private Xvfb, shot to PNG files (kept in
// HOLEWAY_PICTURE_DIR when set, to look at them) and read back; parameterised by the window size.
#include "engine/Camera.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "game/GameC.h"
#include "game/TempSaveLoad.h"
#include "save/SaveLoadSystem.h"
#include "ui/EmojiManager.h"
#include "ui/EmojiWidget.h"
#include "ui/TutorialController.h"

namespace emoji_test {

inline constexpr float kFrame = 0.02f;

class EmojiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::SetDataDir(scratch.path.string());
    RegisterAllComponents();
    world.CreateScene("Test");
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0.0f, 1.0f, -10.0f});
    cam = camera;
    auto canvasObject = GameObject::CreateDetached("Overlay");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>()->Stretch();
    GameObject* bubble = canvasObject->AddChild(GameObject::CreateDetached("Bubble"));
    auto* bubbleRect = bubble->AddComponent<RectTransform>();
    GameObject* label = bubble->AddChild(GameObject::CreateDetached("Label"));
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    manager = canvasObject->AddComponent<EmojiManager>();
    manager->cam = camera;
    manager->canvasRT = canvasObject->GetComponent<RectTransform>();
    manager->emojiTemplate = Template();
    manager->minEmojiDelay = 2.0f;
    manager->inactiveTime = 5.0f;
    manager->needEmojiOnStart = needEmojiOnStart;
    manager->startSprites = {"start.png"};
    manager->rescueSprites = {"rescue.png"};
    manager->reachFightSprites = {"fight.png"};
    manager->reachFinishSprites = {"finish.png"};
    manager->deathSprites = {"death.png"};
    manager->inactiveSprites = {"inactive.png"};
    manager->phrazeRT = bubbleRect;
    manager->phrazeLabel = text;
    manager->rescueTexts = {"Rescued!"};
    manager->reachFightTexts = {"Fight!"};
    manager->deathTexts = {"Gone!"};
    manager->minPhrazeDelay = 3.0f;
    manager->fullPhrazeTime = 1.0f;
    manager->sizeCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    manager->alphaCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    world.activeScene()->AddRoot(std::move(canvasObject));
  }
  void TearDown() override {
    Preferences::SetDataDir("");
  }

  // The emoji prefab in small: the follower (inactive, lower-left anchored), its shell and face.
  static PrefabRef Template() {
    auto rect = [](Json anchor, Json position) {
      return Json{{"type", "RectTransform"},
                  {"fields", {{"anchorMin", anchor}, {"anchorMax", anchor}, {"anchoredPosition", position}}}};
    };
    Json face{{"id", "face"}, {"name", "Face"}, {"components", Json::array({rect({0.5, 0.5}, {0, 0}), Json{{"type", "Image"}}})}};
    Json shell{{"id", "shell"}, {"name", "Shell"}, {"components", Json::array({rect({0.5, 0.5}, {0, 0})})},
               {"children", Json::array({face})}};
    Json follow{{"id", "follow"}, {"name", "Follow"}, {"active", false},
                {"components", Json::array({rect({0, 0}, {0, 0})})}, {"children", Json::array({shell})}};
    Json widget{{"type", "EmojiWidget"},
                {"fields", {{"parentRT", {{"ref", "follow"}}}, {"shellRT", {{"ref", "shell"}}},
                            {"emojiImage", {{"ref", "face"}}}, {"duration", kDuration},
                            {"durationShowHide", kShowHide}, {"positionSmooth", 10.0},
                            {"positionHidden", {0, 20, 0}}, {"positionShown", {0, 100, 0}}}}};
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "TestEmoji";
    prefab->description = Json{{"name", "Emoji"}, {"components", Json::array({widget})}, {"children", Json::array({follow})}};
    return prefab;
  }
  static constexpr float kDuration = 0.6f, kShowHide = 0.2f;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  PlayerCharacter* Character(const std::string& name, const Vector3& position = {0.0f, 0.0f, 0.0f}) {
    auto* c = GameObject::Create(name)->AddComponent<PlayerCharacter>();
    c->transform().SetPosition(position);
    return c;
  }
  // The live emoji widgets, and the sprite each shows, in creation order.
  std::vector<EmojiWidget*> Widgets() const { return world.FindObjectsOfType<EmojiWidget>(); }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (EmojiWidget* w : Widgets()) out.push_back(w->emojiImage ? w->emojiImage->sprite : "?");
    return out;
  }
  std::string Phraze() const { return manager->IsPhrazeShowing() ? manager->phrazeLabel->text : ""; }

  bool needEmojiOnStart = false;
  harness::ScratchDir scratch;
  World world;
  LogCapture log;
  EmojiManager* manager = nullptr;
  Handle<Camera> cam;
};

class LevelOne : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::SetDataDir(scratch.path.string());
  }
  // Level 1 on a screen of `screen` pixels, after the frame its scene came to life in.
  void Play(const Vector2& screen = {1280.0f, 720.0f}) {
    SessionSetup setup;
    setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
    setup.level = 1;
    setup.screenSize = screen;
    std::string error;
    bool badValue = false;
    ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
    Frames(1);
    ASSERT_FALSE(session.loadFailed());
  }
  void TearDown() override {
    Preferences::SetDataDir("");
  }
  void Frames(int n, bool held = false, const Vector2& at = {0.0f, 0.0f}) {
    for (int i = 0; i < n; ++i) session.Step(1.0f / 60.0f, held, at);
  }
  // Where a graphic is drawn on the screen (pixels from the bottom left); empty when it is not.
  UIRect ScreenRect(const Graphic* graphic, const Vector2& screen) const {
    for (const UIElement& e : CollectUI(session.world(), screen))
      if (e.graphic == graphic) {
        Vector2 a = e.LocalToScreen(e.rect.min), b = e.LocalToScreen(e.rect.max);
        return {glm::min(a, b), glm::max(a, b)};
      }
    return {};
  }

  harness::ScratchDir scratch;
  LogCapture log;
  Session session;
};

class LevelOnePicture : public LevelOne, public ::testing::WithParamInterface<Vector2> {
 protected:
  void SetUp() override {
    LevelOne::SetUp();
    std::string error;
    if (!display.Start(error, 2000, 2000)) GTEST_SKIP() << error;
    setenv("DISPLAY", display.display().c_str(), 1);
    const char* dir = std::getenv("HOLEWAY_PICTURE_DIR");
    pictures = dir && *dir ? std::string(dir) : scratch.path.string();
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    LevelOne::TearDown();
  }
  // A window of `size` pixels and level 1 playing at that size.
  void Open(const Vector2& size) {
    window = std::make_unique<Window>();
    renderer = std::make_unique<Renderer>();
    std::string error;
    ASSERT_TRUE(window->Open("Emoji", static_cast<int>(size.x), static_cast<int>(size.y), false, error)) << error;
    ASSERT_TRUE(renderer->Init(std::string(HOLEWAY_SOURCE_DIR) + "/assets", error)) << error;
    Play(window->drawableSize());
  }
  // Draws the frame, writes it as `name` (scratch only unless `keep`) and reads it back.
  fightui_test::Picture Shoot(const std::string& name, bool keep) {
    Vector2 size = window->drawableSize();
    renderer->Render(session.world(), size);
    std::string path = (keep ? pictures : scratch.path.string()) + "/" + name;
    std::string error;
    EXPECT_TRUE(renderer->CapturePNG(path, size, error)) << error;
    window->Swap();
    return fightui_test::ReadPicture(path);
  }

  harness::VirtualDisplay display;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string pictures;
};

}  // namespace emoji_test
