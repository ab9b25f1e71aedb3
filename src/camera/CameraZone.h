#pragma once
// A trigger volume that sets the camera rig's per-axis follow rules when anything enters it.
// The last zone entered wins; leaving changes nothing.
#include "engine/Component.h"

class TriggerDetector;
template <class T>
class TypeBuilder;

class CameraZone : public Component {
 public:
  static void Reflect(TypeBuilder<CameraZone>& t);

  Handle<TriggerDetector> triggerDetector;  // may be left empty: the zone's own detector is used
  bool NeedFixedX = false;
  float PositionX = 0.0f, OffsetX = 0.0f;
  bool NeedFixedY = false;
  float PositionY = 0.0f, OffsetY = 0.0f;
  bool NeedFixedZ = false;
  float PositionZ = 0.0f, OffsetZ = 0.0f;

 protected:
  void OnEnable() override;

 private:
  void OnZoneEnter();
};
