#pragma once
// Shared set-up for the ragdoll tests: a world with the game's project settings (its layer
// table and which layers collide), the stick-figure prefabs from assets/prefabs/, grounds to
// drop them on (a plain box, or a diggable ground block with its mesh colliders), and readings
// of a figure's limbs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/RagdollController.h"
#include "characters/Registration.h"
#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Registration.h"
#include "ground/Ground.h"
#include "level/LayersAndTagsUtility.h"

namespace ragdoll_test {

inline constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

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
struct Figure {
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
    RegisterCharactersComponents();
    RegisterRenderComponents();
    saved = ProjectSettings::Current();
    std::string error;
    ASSERT_TRUE(ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", ProjectSettings::Current(), error))
        << error;
    PrefabLibrary::Clear();
  }
  void TearDown() override {
    PrefabLibrary::Clear();
    ProjectSettings::Current() = saved;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }

  Figure Spawn(const std::string& prefab, const Vector3& feet) {
    Figure f;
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
  ProjectSettings saved;
};

}  // namespace ragdoll_test
