#pragma once
// A bouncy pad: each new contact gets a single kick of `force`, and any character it kicks is
// put into Fly, even one that is flying already.
#include "engine/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody.h"

struct Collision;
class TriggerDetector;

class Trampoline : public Component {
 public:
  static void Reflect(TypeBuilder<Trampoline>& t);

  // Tuning, set per trampoline in the scene.
  Handle<TriggerDetector> triggerDetector;  // on the solid collider of the trampoline
  Vector3 force{0.0f};                      // the kick, applied once, not scaled by the step
  ForceMode forceMode = ForceMode::Force;

 protected:
  void OnEnable() override;

 private:
  void OnTouch(const Collision& collision);
};
