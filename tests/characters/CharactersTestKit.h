#pragma once
// Shared set-up for the character tests.
// ragdoll_test: a world with the game's project settings (its layer table and which layers
// collide), the stick-figure prefabs from assets/prefabs/, grounds to drop them on (a plain box,
// or a diggable ground block with its mesh colliders), and readings of a figure's limbs.
// chartest: a world with the game's layer table and a capsule figure built the way the prefab
// builds one: root on "Player" with a body (rotation frozen), a capsule with its feet at the
// root's origin, an Animator used as a parameter store, a shadow, blow points, and two trigger
// volumes (the hold-back volume ahead of the character and the bonus catcher); diggable blocks
// and squads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "characters/RagdollController.h"
#include "app/ComponentTable.h"
#include "characters/Stair.h"
#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Registration.h"
#include "ground/Ground.h"
#include "core/LayersAndTagsUtility.h"
#include "core/TriggerDetector.h"

// Both kits step by the same frame; one constant, so files using either kit can share a unity batch.
namespace chartest {
inline constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step
}  // namespace chartest

namespace ragdoll_test {

using chartest::kStep;

// The bones that carry a ragdoll body, as the rig contract lists them.
inline const std::vector<std::string>& LimbNames() {
  static const std::vector<std::string> names = {"Pelvis",     "Torso",      "Head",       "UpperArm.L",
                                                 "LowerArm.L", "UpperArm.R", "LowerArm.R", "UpperLeg.L",
                                                 "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};
  return names;
}

// The first object named `name` at or below `root` (inactive ones included).
inline GameObject* FindBelow(GameObject* root, const std::string& name) {
  if (root->name == name) return root;
  for (auto& child : root->children())
    if (GameObject* found = FindBelow(child.get(), name)) return found;
  return nullptr;
}

inline int CountNamed(const GameObject* root, const std::string& name) {
  int n = root->name == name;
  for (auto& child : root->children()) n += CountNamed(child.get(), name);
  return n;
}

// A figure made from a prefab, with its parts found by name.
struct PrefabFigure {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  CapsuleCollider* capsule = nullptr;
  Animator* animator = nullptr;
  RagdollController* ragdoll = nullptr;
  std::vector<GameObject*> limbs;  // in LimbNames() order

  GameObject* Limb(const std::string& name) const {
    for (GameObject* l : limbs)
      if (l->name == name) return l;
    return nullptr;
  }
  // The lowest point of any limb collider, world y.
  float LowestLimbPoint() const {
    float lowest = 1e9f;
    for (GameObject* l : limbs)
      if (auto* c = l->GetComponent<Collider>()) lowest = std::min(lowest, c->bounds().min().y);
    return lowest;
  }
  float FastestLimb() const {
    float fastest = 0;
    for (GameObject* l : limbs) fastest = std::max(fastest, Math::Magnitude(l->GetComponent<Rigidbody>()->velocity()));
    return fastest;
  }
  // The largest distance between two limbs' joints.
  float Spread() const {
    float spread = 0;
    for (GameObject* a : limbs)
      for (GameObject* b : limbs) spread = std::max(spread, Math::Distance(a->transform().position(), b->transform().position()));
    return spread;
  }
};

class PrefabScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    std::string error;
    ASSERT_TRUE(ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", ProjectSettings::Current(), error))
        << error;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }

  PrefabFigure Spawn(const std::string& prefab, const Vector3& feet) {
    PrefabFigure f;
    PrefabRef ref = PrefabLibrary::Load(prefab);
    if (!ref) return f;
    f.root = Instantiate(ref, feet, Math::Identity);
    f.body = f.root->GetComponent<Rigidbody>();
    f.capsule = f.root->GetComponent<CapsuleCollider>();
    f.animator = f.root->GetComponent<Animator>();
    f.ragdoll = f.root->GetComponent<RagdollController>();
    for (const std::string& name : LimbNames())
      if (GameObject* limb = FindBelow(f.root, name)) f.limbs.push_back(limb);
    return f;
  }

  // A squad member at x = -halfGap and an enemy at x = halfGap, each the other's opponent,
  // started fighting after five settling steps. Nothing starts when a prefab or component is missing.
  struct Duel {
    PrefabFigure heroFigure, foeFigure;
    PlayerCharacter* hero = nullptr;
    EnemyCharacter* foe = nullptr;
  };
  Duel StartDuel(float halfGap) {
    Duel d;
    d.heroFigure = Spawn("PlayerCharacter", {-halfGap, 0.02f, 0});
    d.foeFigure = Spawn("EnemyCharacter", {halfGap, 0.02f, 0});
    if (!d.heroFigure.root || !d.foeFigure.root) return d;
    d.hero = d.heroFigure.root->GetComponent<PlayerCharacter>();
    d.foe = d.foeFigure.root->GetComponent<EnemyCharacter>();
    if (!d.hero || !d.foe) return d;
    d.hero->Initiate();
    d.foe->Initiate();
    d.hero->SetOpponent(d.foe);
    d.foe->SetOpponent(d.hero);
    Steps(5);
    d.hero->StartFight(0);
    d.foe->StartFight(0);
    return d;
  }

  // A box of ground whose top is at y = 0, from x = -10 to 10.
  GameObject* BoxGround() {
    GameObject* g = GameObject::Create("BoxGround");
    g->layer = LayersAndTagsUtility::Ground();
    g->transform().SetPosition({0, -1, 0});
    g->AddComponent<BoxCollider>()->SetSize({20, 2, 2});
    return g;
  }

  // A diggable ground block (face and wall mesh colliders) whose top is at y = 0.
  GameObject* MeshGround() {
    auto object = GameObject::CreateDetached("MeshGround");
    object->layer = LayersAndTagsUtility::Ground();
    object->transform().SetLocalPosition({0, -1.5f, 0});
    object->transform().SetLocalScale({20, 3, 2});
    auto* face = object->AddComponent<MeshFilter>();
    auto* faceCollider = object->AddComponent<MeshCollider>();
    auto walls = GameObject::CreateDetached("Walls");
    walls->layer = object->layer;
    auto* border = walls->AddComponent<MeshFilter>();
    auto* borderCollider = walls->AddComponent<MeshCollider>();
    object->AddChild(std::move(walls));
    auto* ground = object->AddComponent<Ground>();
    ground->faceMeshFilter = face;
    ground->faceMeshCollider = faceCollider;
    ground->borderMeshFilter = border;
    ground->borderMeshCollider = borderCollider;
    Scene& scene = world.activeScene() ? *world.activeScene() : world.CreateScene("Test");
    return scene.AddRoot(std::move(object));
  }

  World world;
};

}  // namespace ragdoll_test

namespace chartest {

enum Layer : int { kDefault = 0, kPlayer = 8, kEnemy = 9, kGround = 10, kBonus = 14, kDetector = 17 };

inline void InstallLayerTable() {
  ProjectSettings& s = ProjectSettings::Current();
  s.layerNames[kPlayer] = "Player";
  s.layerNames[kEnemy] = "Enemy";
  s.layerNames[kGround] = "Ground";
  s.layerNames[kBonus] = "Bonus";
  s.layerNames[kDetector] = "Detector";
  // Volumes see bodies, not one another or the ground.
  s.SetCollision(kDetector, kDetector, false);
  s.SetCollision(kDetector, kGround, false);
  s.SetCollision(kDetector, kDefault, false);
}

// What a test may want to change before the character comes to life.
struct CharacterSetup {
  Vector3 position{0.0f};
  CharacterState startState = CharacterState::WaitStart;
  float maxVelocity = 3.0f;
  Vector3 runForce{20.0f, 0.0f, 0.0f};
  std::string name = "Player";
  GameObject* parent = nullptr;
};

template <class T>
struct Figure {
  GameObject* object = nullptr;
  T* character = nullptr;
  Rigidbody* body = nullptr;
  CapsuleCollider* capsule = nullptr;
  Animator* animator = nullptr;
  GameObject* shadow = nullptr;
  TriggerDetector* ahead = nullptr;    // players only
  TriggerDetector* catcher = nullptr;  // players only
  T* operator->() const { return character; }
};

inline std::unique_ptr<GameObject> Child(const std::string& name, const Vector3& local) {
  auto child = GameObject::CreateDetached(name);
  child->transform().SetLocalPosition(local);
  return child;
}

template <class T>
Figure<T> MakeFigure(const CharacterSetup& setup = {}) {
  auto root = GameObject::CreateDetached(setup.name);
  root->layer = std::is_same_v<T, EnemyCharacter> ? kEnemy : kPlayer;
  root->transform().SetLocalPosition(setup.position);
  Figure<T> f;
  f.body = root->template AddComponent<Rigidbody>();
  f.body->SetFreezeRotation(true);
  f.capsule = root->template AddComponent<CapsuleCollider>();
  f.capsule->SetHeight(1.1f);
  f.capsule->SetRadius(0.25f);
  f.capsule->SetCenter({0, 0.55f, 0});
  f.animator = root->template AddComponent<Animator>();
  f.character = root->template AddComponent<T>();
  T& c = *f.character;
  c.CharacterStateAtInit = setup.startState;
  c.capsuleCollider = f.capsule;
  c.animator = f.animator;
  c.rigidbody = f.body;
  c.checkGroundOffset = 0.05f;
  c.checkGroundMask = 1 << kGround;
  c.maxVelocity = setup.maxVelocity;
  c.capsuleNormalR = 0.25f;
  c.capsuleFightR = 0.3f;
  c.fightSpeed = 30.0f;
  c.fightRange = 0.7f;
  c.ANIM_COUNT_Fight = 3;

  auto shadow = Child("Shadow", {0, 0.01f, 0});
  shadow->SetActive(false);
  f.shadow = root->AddChild(std::move(shadow));
  c.shadow = f.shadow;
  c.rightHandForPunch = root->AddChild(Child("Hand.R", {0.2f, 0.8f, 0.3f}));
  c.leftHandForPunch = root->AddChild(Child("Hand.L", {-0.2f, 0.8f, 0.3f}));
  c.rightLegForPunch = root->AddChild(Child("Foot.R", {0.1f, 0.05f, 0.1f}));

  if constexpr (std::is_same_v<T, PlayerCharacter>) {
    c.runForce = setup.runForce;
    c.stairSpeed = 2.0f;
    c.fightWaitRange = 0.1f;
    c.fightWaitSpeed = 30.0f;
    c.stairImpulse = {2.0f, 1.0f, 0.0f};
    auto ahead = Child("AheadVolume", {0, 0.55f, 0.45f});
    ahead->layer = kDetector;
    auto* aheadBox = ahead->template AddComponent<BoxCollider>();
    aheadBox->SetSize({0.3f, 0.8f, 0.3f});
    aheadBox->SetIsTrigger(true);
    f.ahead = ahead->template AddComponent<TriggerDetector>();
    f.ahead->wishListLayerMask = 1 << kPlayer;
    root->AddChild(std::move(ahead));
    auto catcher = Child("Catcher", {0, 0.55f, 0});
    catcher->layer = kDetector;
    auto* catcherBox = catcher->template AddComponent<BoxCollider>();
    catcherBox->SetSize({0.6f, 1.1f, 0.6f});
    catcherBox->SetIsTrigger(true);
    f.catcher = catcher->template AddComponent<TriggerDetector>();
    f.catcher->wishListLayerMask = 1 << kBonus;
    root->AddChild(std::move(catcher));
    c.playerTriggerDetector = f.ahead;
    c.catcherTriggerDetector = f.catcher;
  }
  f.object = setup.parent ? setup.parent->AddChild(std::move(root))
                          : World::Current().activeScene()->AddRoot(std::move(root));
  return f;
}

// A fresh world and scene with the layer table, an effects manager and a fixed seed.
class CharacterWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallLayerTable();
    RegisterAllComponents();
    Random::InitState(7);
    world.CreateScene("Test");
    vfx = GameObject::Create("VFX")->AddComponent<VFXManager>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  Figure<PlayerCharacter> Player(CharacterSetup setup = {}) { return MakeFigure<PlayerCharacter>(setup); }
  Figure<EnemyCharacter> Enemy(CharacterSetup setup = {}) {
    setup.startState = CharacterState::WaitFight;
    setup.name = "Enemy";
    return MakeFigure<EnemyCharacter>(setup);
  }
  // A solid box on the ground layer whose top is at y = topY.
  GameObject* Floor(float x0, float x1, float topY = 0.0f, float depth = 2.0f) {
    GameObject* o = GameObject::Create("Floor");
    o->layer = kGround;
    o->transform().SetPosition({(x0 + x1) * 0.5f, topY - 0.5f, 0});
    o->AddComponent<BoxCollider>()->SetSize({x1 - x0, 1.0f, depth});
    return o;
  }

  // A diggable block spanning [x0, x1] x [y0, y1], centred on z = 0, with face and wall colliders.
  Ground* Block(float x0, float x1, float y0, float y1) {
    auto object = GameObject::CreateDetached("Ground");
    object->layer = kGround;
    object->transform().SetLocalPosition({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0});
    object->transform().SetLocalScale({x1 - x0, y1 - y0, 1});
    auto* ground = object->AddComponent<Ground>();
    ground->faceMeshFilter = object->AddComponent<MeshFilter>();
    ground->faceMeshCollider = object->AddComponent<MeshCollider>();
    auto border = GameObject::CreateDetached("Border");
    border->layer = kGround;
    ground->borderMeshFilter = border->AddComponent<MeshFilter>();
    ground->borderMeshCollider = border->AddComponent<MeshCollider>();
    object->AddChild(std::move(border));
    world.activeScene()->AddRoot(std::move(object));
    return ground;
  }
  // A squad of `count` waiting characters standing `spacing` apart, the first (the leader) at x.
  std::vector<Figure<PlayerCharacter>> SquadOf(int count, float x, float y, float spacing = 1.0f) {
    std::vector<Figure<PlayerCharacter>> squad;
    for (int i = 0; i < count; ++i)
      squad.push_back(Player({.position = {x - spacing * static_cast<float>(i), y, 0},
                              .name = "Player" + std::to_string(i + 1)}));
    return squad;
  }

  World world;
  VFXManager* vfx = nullptr;
};

}  // namespace chartest
