/*
 * Subscribes to a trigger detector each time the zone is enabled and answers its enter event by
 * handing the zone itself to the camera controller.
 */
#include "camera/CameraZone.h"

#include "camera/CameraController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "core/TriggerDetector.h"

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

void CameraZone::OnEnable() {
  // A detector assigned in the scene takes precedence; the lookup on the zone's own object only
  // fills an empty handle.
  if (!triggerDetector) triggerDetector = GetComponent<TriggerDetector>();
  if (!triggerDetector) {
    Debug::Log(gameObject()->name + " miss TriggerDetector !!!");
    SetEnabled(false);
    // Leaving here keeps the subscription below from dereferencing an empty handle.
    return;
  }
  ListenWhileEnabled(triggerDetector->TriggerEnterAction, &CameraZone::OnZoneEnter);
}

// Without a controller the entry is dropped, not queued for one that appears later.
void CameraZone::OnZoneEnter() {
  // Whatever the detector lets through counts, not only the followed character.
  if (CameraController* camera = CameraController::Instance()) camera->EnterZone(this);
}
