#pragma once
// Shared set-up for the physics tests: a fresh World with a known layer table, shape helpers and
// a component that records the contact moments it receives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Mesh.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

inline constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

// Records every contact moment as "<kind> <other object's name>".
class ContactLog : public Component {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;  // copies of the collision records, in order
  void OnTriggerEnter(Collider& other) override { events.push_back("TriggerEnter " + other.gameObject()->name); }
  void OnTriggerExit(Collider& other) override { events.push_back("TriggerExit " + other.gameObject()->name); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("CollisionEnter " + c.collider->gameObject()->name);
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override {
    events.push_back("CollisionExit " + c.collider->gameObject()->name);
    collisions.push_back(c);
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (auto& e : events) n += e == event;
    return n;
  }
};

// A world with layers Default(0), Ignore Raycast(2), Player(8), Ground(9), Enemy(10), Bonus(11).
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectSettings& s = ProjectSettings::Current();
    s = ProjectSettings();
    s.layerNames[2] = "Ignore Raycast";
    s.layerNames[8] = "Player";
    s.layerNames[9] = "Ground";
    s.layerNames[10] = "Enemy";
    s.layerNames[11] = "Bonus";
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }

  GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size, bool trigger = false) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }
  GameObject* Ball(const std::string& name, const Vector3& position, float radius, float mass = 1.0f) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
  }
  GameObject* Capsule(const std::string& name, const Vector3& position, float radius = 0.25f, float height = 1.0f) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(position);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    return o;
  }

  World world;
};

// A flat strip of ground in the x-z plane at height y: quads of `cell` size, shared vertices,
// wound so the faces look up. `shift` moves the tessellation along x without moving the surface.
inline MeshPtr GroundStrip(float x0, float x1, float y, float cell, float shift = 0.0f, float depth = 2.0f) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<uint32_t> t;
  std::vector<float> xs{x0};
  for (float x = x0 + cell - std::fmod(shift, cell); x < x1 - 1e-4f; x += cell) xs.push_back(x);
  xs.push_back(x1);
  for (float x : xs) {
    v.emplace_back(x, y, -depth * 0.5f);
    v.emplace_back(x, y, depth * 0.5f);
  }
  for (uint32_t i = 0; i + 1 < xs.size(); ++i) {
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // (b - a) x (c - a) points up for a = (x, -z), b = (x, +z), c = (x + cell, -z).
    t.insert(t.end(), {a, b, c, c, b, d});
  }
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(t));
  return mesh;
}

}  // namespace physics_test
