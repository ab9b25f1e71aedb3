#pragma once
// Deadly water. Every collider with a body that enters the volume makes a splash sized by the
// body's mass, and its object is destroyed 4 seconds later. It never calls Die: a drowned
// character leaves through its object's destruction (CharacterBase::DestroyedAction).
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
