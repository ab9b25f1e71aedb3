#pragma once
// An entry volume wired to an exit point: whatever walks in reappears at the exit with only its
// position changed (speed and facing carry over). A squad member's jump is reported to the
// camera, which then holds off its leader check for a moment instead of switching at once.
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
