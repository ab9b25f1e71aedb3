#pragma once
// A volume around a trapped squad member. The first free squad member that touches it frees
// the trapped one, who takes over the rescuer's state; the zone then goes away for good.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class Collider;
class PlayerCharacter;
class TriggerDetector;

class PlayerRescueZone : public Component {
 public:
  static void Reflect(TypeBuilder<PlayerRescueZone>& t);

  // Tuning, set per zone in the scene.
  Handle<TriggerDetector> triggerDetector;              // may be absent: then the zone never reacts
  Handle<PlayerCharacter> playerCharacterToActivate;    // the trapped character

 protected:
  void OnEnable() override;

 private:
  void OnTouch(Collider& other);
};
