#pragma once
// Shared set-up for the fight HUD tests: a world with one scene, a HUD built the way the prefab
// builds it (a FightUI over an inactive root holding widget slots, each with a main picture, a
// blink layer and an inactive dead mark), and bare characters whose health the tests write.
// Frames are 1/50 s, so a blinkTime of 0.1 s is five frames a half.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
    PlayerCharacter::DeathAction.Clear();
    EnemyCharacter::DeathAction.Clear();
    CharacterBase::DestroyedAction.Clear();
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

}  // namespace fightui_test
