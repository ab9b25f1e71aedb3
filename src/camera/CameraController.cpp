#include "camera/CameraController.h"

#include "engine/Time.h"

void CameraController::Reflect(TypeBuilder<CameraController>& t) {
  ReflectSingleton(t);
  t.Field("blockTimeOnTeleport", &CameraController::blockTimeOnTeleport);
}

void CameraController::OnTeleport() { _lastTeleportTime = Time::time(); }
