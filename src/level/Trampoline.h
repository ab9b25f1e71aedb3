#pragma once
// A solid surface that kicks every body touching it, once per contact start, and throws
// characters into Fly (again, if they already fly).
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
  void OnDisable() override;

 private:
  void OnTouch(const Collision& collision);
};
