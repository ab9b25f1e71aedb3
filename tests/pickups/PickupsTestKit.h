#pragma once
// Shared set-up for the destructible and pickup tests: a world on the real physics with the
// game's layer table (assets/project.json), an effects manager whose requests the tests read,
// a floor, and builders for a wall of fragments, a crate, a bomb and loose bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/Registration.h"
#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "level/Bomb.h"
#include "level/DestroyableBlock.h"
#include "level/DestroyableBox.h"
#include "core/LayersAndTagsUtility.h"
#include "level/Registration.h"

namespace pickups_test {

inline constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

class PickupsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLevelComponents();
    RegisterEffectsComponents();
    std::string error;
    ASSERT_TRUE(ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", ProjectSettings::Current(), error))
        << error;
    vfx = GameObject::Create("VFXManager")->AddComponent<VFXManager>();
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

  // A static floor whose top is at y = 0.
  GameObject* Floor() {
    GameObject* g = GameObject::Create("Floor");
    g->layer = LayersAndTagsUtility::Ground();
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({60, 1, 4});
    return g;
  }

  // A wall of cols x rows kinematic cubes standing on the floor at x, with the intact collider
  // on the wall's own object (layer "DestroyableDefault"). The wall object carries a scale of 3
  // (a blast radius of about 1), as the prefab does; its fragments keep a local scale of 1.
  DestroyableBlock* Wall(const std::string& name, float x, int cols = 2, int rows = 3, float cube = 0.5f) {
    constexpr float kScale = 3;
    const float local = cube / kScale;
    // Built detached and added whole, so its fragments are set before it wakes, as from a file.
    auto owned = GameObject::CreateDetached(name);
    GameObject* w = owned.get();
    w->layer = LayersAndTagsUtility::DestroyableDefault();
    w->transform().SetPosition({x, rows * cube / 2, 0});
    w->transform().SetLocalScale(Vector3(kScale));
    w->AddComponent<BoxCollider>()->SetSize({cols * local, rows * local, local});
    auto* block = w->AddComponent<DestroyableBlock>();
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) {
        auto piece = GameObject::CreateDetached(name + "Piece");
        piece->layer = LayersAndTagsUtility::Default();
        piece->transform().SetLocalPosition({(c + 0.5f - cols / 2.0f) * local, (r + 0.5f - rows / 2.0f) * local, 0});
        piece->AddComponent<BoxCollider>()->SetSize(Vector3(local * 0.98f));
        auto* body = piece->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        w->AddChild(std::move(piece));
        block->rigidbodies.push_back(body);
      }
    block->collider = w->GetComponent<BoxCollider>();
    block->explosionForce = 300;
    block->waitTimeBeforeDecrase = 0.5f;
    block->decreaseDuration = 0.4f;
    world.activeScene()->AddRoot(std::move(owned));
    return block;
  }

  // A dynamic body (a sphere of radius 0.2) at `at` on `layer`.
  Rigidbody* Ball(const Vector3& at, int layer, float mass = 1) {
    GameObject* o = GameObject::Create("Ball");
    o->layer = layer;
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
  }

  // A bomb pickup at `at` (kinematic, on the "Bonus" layer).
  Bomb* MakeBomb(const Vector3& at) {
    GameObject* o = GameObject::Create("Bomb");
    o->layer = LayersAndTagsUtility::Bonus();
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* bomb = o->AddComponent<Bomb>();
    bomb->bonusType = BonusType::Bomb;
    return bomb;
  }

  World world;
  VFXManager* vfx = nullptr;
};

}  // namespace pickups_test
