#include "camera/CameraController.h"

#include "camera/CameraZone.h"
#include "engine/Time.h"

void CameraController::Reflect(TypeBuilder<CameraController>& t) {
  ReflectSingleton(t);
  t.Field("playerCharacter", &CameraController::playerCharacter)
      .Field("cameraT", &CameraController::cameraT)
      .Field("cam", &CameraController::cam)
      .Field("smoothPlayerFollow", &CameraController::smoothPlayerFollow)
      .Field("fightModeChangeTime", &CameraController::fightModeChangeTime)
      .Field("tryGetNewCooldown", &CameraController::tryGetNewCooldown)
      .Field("blockTimeOnTeleport", &CameraController::blockTimeOnTeleport)
      .Field("normalCameraPos", &CameraController::normalCameraPos)
      .Field("normalCameraEuler", &CameraController::normalCameraEuler)
      .Field("fightCameraPos", &CameraController::fightCameraPos)
      .Field("fightCameraEuler", &CameraController::fightCameraEuler)
      .Field("normalFieldOfView", &CameraController::normalFieldOfView)
      .Field("fightFieldOfView", &CameraController::fightFieldOfView)
      .Field("fightCameraEulerCurve", &CameraController::fightCameraEulerCurve)
      .Field("fightCameraPosCurve", &CameraController::fightCameraPosCurve);
}

void CameraController::EnterZone(CameraZone*) {}
void CameraController::SetFightMode(bool needFight, GameObject*) { _isFightNow = needFight; }
void CameraController::OnTeleport() { _lastTeleportTime = Time::time(); }
