#pragma once
// A volume that moves whatever enters it to an exit point, keeping its velocity and rotation,
// and tells the camera when a squad member was moved so it does not hand over at once.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

class Collider;
class TriggerDetector;

class Teleport : public Component {
 public:
  static void Reflect(TypeBuilder<Teleport>& t);
  // A squad member was moved (the camera, a layer above, holds its hand-over back for a while).
  static Event<>& PlayerTeleportedAction();

  // Tuning, set per teleport in the scene.
  Handle<TriggerDetector> triggerDetectorIn;  // the entry volume
  Handle<GameObject> pointOut;                // the exit point

 protected:
  void OnEnable() override;

 private:
  void OnEnter(Collider& other);
};
