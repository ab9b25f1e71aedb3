#pragma once
// A wind or a current: each physics step it adds the same force to every body it holds, and it
// can be told to hold off while something on layersBlock stands between it and the body. Set to
// Fly or Swim it also switches squad members it catches into that state (rescuing a trapped
// one), and a Swim zone sends them running again when they come out.
#include <vector>

#include "characters/CharacterState.h"
#include "engine/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

class Collider;
class TriggerDetector;

class ForceConstantZone : public Component {
 public:
  ForceConstantZone() { JoinRoster(RosterOf<ForceConstantZone>()); }  // the stuck-squad check finds zones without a scan
  static void Reflect(TypeBuilder<ForceConstantZone>& t);

  // Tuning, set per zone in the scene.
  Handle<TriggerDetector> triggerDetector;  // the volume of the zone
  Vector3 force{0.0f};                      // the push, per second
  ForceMode forceMode = ForceMode::Force;
  CharacterState characterState = CharacterState::NotInitiated;  // only Fly and Swim act
  bool needNoObjectsBetween = false;  // push only while the line from the zone is clear
  LayerMask layersCheck;              // layers the clear-path ray stops at
  LayerMask layersBlock;              // which of those hits block the push

  const std::vector<Handle<Rigidbody>>& affectedRigidbodies() const { return _affectedRigidbodies; }
  Vector3 pointForCheckRay() const { return _pointForCheckRay; }

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void OnZoneEnter(Collider& other);
  void OnZoneExit(Collider& other);
  // Whether the closest thing between the zone and the body lies on a blocking layer.
  bool IsBlocked(const Rigidbody& body) const;

  std::vector<Handle<Rigidbody>> _affectedRigidbodies;  // not owned: the bodies now inside
  Vector3 _pointForCheckRay{0.0f};
};
