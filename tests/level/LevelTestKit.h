#pragma once
// The layer table the level tests built in code run with, installed in each test's World.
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
  const std::pair<int, const char*> names[] = {
      {kDefault, "Default"},   {kTransparentFX, "TransparentFX"}, {kIgnoreRaycast, "Ignore Raycast"},
      {kWater, "Water"},       {kUI, "UI"},                       {kPlayer, "Player"},
      {kEnemy, "Enemy"},       {kGround, "Ground"},               {kDestroyableDefault, "DestroyableDefault"},
      {kTriggerZone, "TriggerZone"}, {kKill, "Kill"},             {kBonus, "Bonus"},
      {kGroundBorder, "GroundBorder"}, {kDetector, "Detector"},
  };
  for (auto& [layer, name] : names) s.layerNames[static_cast<size_t>(layer)] = name;
}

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
    chartest::CharacterWorld::SetUp();
    std::string error;
    ASSERT_TRUE(ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", ProjectSettings::Current(), error))
        << error;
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
};

}  // namespace hazard_test

// The movement-zone test levels (tests/level/data, written by make_levels) played headless
// through a whole session: the squad is released the way the start gate releases it, and each
// frame's states are recorded per character.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/Session.h"
#include "characters/PlayerCharacter.h"
#include "squad/CharactersManager.h"

namespace zone_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class ZoneLevel : public ::testing::Test {
 protected:
  // Loads the named level of tests/level/data and runs its first frames.
  void Open(const std::string& level) {
    static const std::vector<std::string> order = {"fly", "swim", "rescue", "trampoline", "teleport", "all"};
    SessionSetup setup;
    setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/tests/level/data";
    setup.level = static_cast<int>(std::find(order.begin(), order.end(), level) - order.begin()) + 1;
    std::string error;
    bool badValue = false;
    ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
    _rescueListener = PlayerCharacter::RescueAction().Connect([this](PlayerCharacter* p) { rescued.push_back(p->gameObject()->name); });
    Frames(3);
    ASSERT_FALSE(session.loadFailed());
  }
  // The squad member called `name`.
  PlayerCharacter* Player(const std::string& name) {
    for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>(true))
      if (p->gameObject()->name == name) return p;
    return nullptr;
  }
  // What the start gate does: every waiting character falls and then runs.
  void Release() { CharactersManager::Instance()->ActivatePlayersOnStart(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      session.Step(kFrame, false, Vector2(0.0f));
      for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>(true))
        seen[p->gameObject()->name].insert(p->CurrentState());
    }
  }
  // Runs frames until `done` holds (true) or `limit` frames have passed (false).
  template <class F>
  bool FramesUntil(int limit, F done) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  Session session;
  std::map<std::string, std::set<CharacterState>> seen;  // every state each character was in
  std::vector<std::string> rescued;                      // names announced through RescueAction

 private:
  Connection _rescueListener;
};

}  // namespace zone_test

// Zones and bodies built in code on the level layer table, for the edge cases a level does not
// reach: a figure is a capsule body on "Player" (or "Enemy") with its character component, and
// zones are a trigger box on "TriggerZone" with a detector that accepts the squad, enemies and
// loose bodies.
#include "characters/EnemyCharacter.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "core/TriggerDetector.h"

namespace zone_test {

inline constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

class ZoneWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    level_test::InstallLayerTable();
    world.CreateScene("Test");
    Wall({0, -0.5f, 0}, {60, 1, 2}, level_test::kGround);  // the floor, top at y = 0
  }
  // A component of type T on a new object, given its fields by `setup` before it comes to life.
  template <class T, class F>
  T* Make(const std::string& name, const Vector3& position, F setup) {
    auto o = GameObject::CreateDetached(name);
    o->transform().SetPosition(position);
    T* t = o->template AddComponent<T>();
    setup(*t);
    world.activeScene()->AddRoot(std::move(o));
    return t;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  // Runs steps until `done` holds (true) or `limit` steps have passed (false).
  template <class F>
  bool FramesUntil(int limit, F done) {
    for (int i = 0; i < limit && !done(); ++i) world.Frame(kStep);
    return done();
  }
  // A character of type T standing (without gravity) at `position` in `state`.
  template <class T>
  T* Figure(const Vector3& position, CharacterState state, const std::string& name = "Figure") {
    GameObject* o = GameObject::Create(name);
    o->layer = std::is_same_v<T, EnemyCharacter> ? level_test::kEnemy : level_test::kPlayer;
    o->transform().SetPosition(position);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.1f);
    capsule->SetRadius(0.25f);
    capsule->SetCenter({0, 0.55f, 0});
    T* c = o->AddComponent<T>();
    c->rigidbody = body;
    c->capsuleCollider = capsule;
    c->maxVelocity = 3.0f;
    c->CharacterStateAtInit = state;
    c->checkGroundOffset = 0.05f;
    c->checkGroundMask = 1 << level_test::kGround;
    c->Initiate();
    return c;
  }
  // A trigger box of `size` at `center` with a detector; returns the detector.
  TriggerDetector* Volume(const Vector3& center, const Vector3& size, GameObject* parent = nullptr) {
    GameObject* o = parent ? parent->AddChild(GameObject::CreateDetached("Volume")) : GameObject::Create("Volume");
    o->layer = level_test::kTriggerZone;
    o->transform().SetPosition(center);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    auto* detector = o->AddComponent<TriggerDetector>();
    detector->wishListLayerMask = (1 << level_test::kPlayer) | (1 << level_test::kEnemy) | (1 << level_test::kDefault);
    return detector;
  }
  // A loose ball without gravity at `position`.
  Rigidbody* Ball(const Vector3& position, float radius = 0.2f) {
    GameObject* o = GameObject::Create("Ball");
    o->transform().SetPosition(position);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    return body;
  }
  // A solid box on `layer`.
  GameObject* Wall(const Vector3& center, const Vector3& size, int layer) {
    GameObject* o = GameObject::Create("Wall");
    o->layer = layer;
    o->transform().SetPosition(center);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  World world;
};

}  // namespace zone_test
