#pragma once
// The physics world of one World: the Bullet simulation behind the components. It is installed
// in the World the first time a collider or body appears there, steps once per fixed step and
// delivers the contact reports afterwards.
#include <memory>

#include "engine/World.h"

class Collider;
class Rigidbody;

class PhysicsWorld final : public PhysicsSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current World's physics world, installed on first use.
  static PhysicsWorld& Get();
  // The current World's physics world, or null when none is installed yet.
  static PhysicsWorld* Find();

  void Simulate(float step) override;
  void DeliverContactReports() override;
  void OnObjectDestroyed(GameObject& object) override;
  bool Empty() const override;

  // Counters of the last step, for tests and benchmarks.
  struct StepStats {
    int meshBakes = 0;      // mesh shapes rebuilt before the step
    int bodies = 0;         // bodies in the world
    int colliders = 0;      // colliders in the world
    int touchingPairs = 0;  // collider pairs in contact after the step
  };
  const StepStats& lastStepStats() const { return _stats; }

  struct Impl;  // the Bullet side
  Impl& impl() { return *_impl; }

 private:
  std::unique_ptr<Impl> _impl;
  StepStats _stats;
};
