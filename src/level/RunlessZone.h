#pragma once
// A volume inside which squad members get no run push. It hears its own trigger volume directly.
// Zones are not counted: leaving any no-run zone lets the character run again, even inside
// another one.
//
// Squad members are frictionless (a runner pressed against a wall must not hang on it), so
// withholding the push alone would let one that lands here coast out at the speed it came in
// with. The zone brakes the members it holds while they stand on the ground, so a squad that
// drops in stays until the ground under it goes.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class PlayerCharacter;

class RunlessZone : public Component {
 public:
  static constexpr float kBrakeDeceleration = 12.0f;  // units/s^2: a full-speed runner stops in 0.2 units

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void FixedUpdate() override;

 private:
  static PlayerCharacter* PlayerOf(Collider& other);

  std::vector<Handle<PlayerCharacter>> _held;  // not owned; the squad members inside
};
