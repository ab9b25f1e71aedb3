#include "camera/CameraZone.h"

#include "level/TriggerDetector.h"

void CameraZone::Reflect(TypeBuilder<CameraZone>& t) {
  t.Field("triggerDetector", &CameraZone::triggerDetector)
      .Field("NeedFixedX", &CameraZone::NeedFixedX)
      .Field("PositionX", &CameraZone::PositionX)
      .Field("OffsetX", &CameraZone::OffsetX)
      .Field("NeedFixedY", &CameraZone::NeedFixedY)
      .Field("PositionY", &CameraZone::PositionY)
      .Field("OffsetY", &CameraZone::OffsetY)
      .Field("NeedFixedZ", &CameraZone::NeedFixedZ)
      .Field("PositionZ", &CameraZone::PositionZ)
      .Field("OffsetZ", &CameraZone::OffsetZ);
}

void CameraZone::OnEnable() {}
void CameraZone::OnDisable() {}
