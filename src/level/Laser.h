#pragma once
// A beam that kills every character touching it, with an optional pressure button: the first
// touch on the button turns the button green and switches the beam off for the rest of the
// level. The beam's volume lives under laserObject, so switching that off is what stops the kills.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"

class Collider;
class MeshRenderer;
class TriggerDetector;

class Laser : public Component {
 public:
  static void Reflect(TypeBuilder<Laser>& t);

  Handle<TriggerDetector> buttonTrigger;  // may be absent: the laser then stays on
  Handle<TriggerDetector> killTrigger;    // the beam's volume
  Handle<GameObject> laserObject;         // the beam's visuals; hidden once the laser is off
  Handle<MeshRenderer> buttonMeshRenderer;
  Color buttonMaterialGreen{0.0f};  // the button once the laser is off

  // Switches the laser off for good.
  void Disable();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnBeamTouched(Collider& other);
};
