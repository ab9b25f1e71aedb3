#pragma once
// Deadly water. A collider with a rigidbody that falls in splashes (massToScale turns the body's
// mass into the splash size), and 4 seconds on its object is destroyed. It never calls Die: a
// drowned character leaves through its object's destruction (CharacterBase::DestroyedAction).
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class Collider;
class TriggerDetector;

class DeathGround : public Component {
 public:
  static void Reflect(TypeBuilder<DeathGround>& t);

  static constexpr float kDestroyDelay = 4.0f;  // seconds from entry to the object's removal
  static constexpr float kSplashLife = 1.0f;    // seconds a splash copy lives

  Handle<Collider> collider;                // the surface; splashes appear on its bounding box
  Handle<TriggerDetector> triggerDetector;  // the volume that swallows bodies
  PrefabRef waterDropSplash;                // the splash effect; may be empty
  AnimationCurve massToScale;               // body mass -> uniform splash scale

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnBodyEntered(Collider& other);
  void Splash(const Collider& other, float mass);
};
