#include "squad/Helicopter.h"

#include "level/TriggerDetector.h"

void Helicopter::Reflect(TypeBuilder<Helicopter>& t) {
  t.Field("stairToDisable", &Helicopter::stairToDisable)
      .Field("throwRopeTriggerDetector", &Helicopter::throwRopeTriggerDetector)
      .Field("getPlayerTriggerDetector", &Helicopter::getPlayerTriggerDetector)
      .Field("doorOpenedRotation", &Helicopter::doorOpenedRotation)
      .Field("doorClosedRotation", &Helicopter::doorClosedRotation)
      .Field("doorCloseTime", &Helicopter::doorCloseTime)
      .Field("door", &Helicopter::door)
      .Field("flySpeedCurve", &Helicopter::flySpeedCurve)
      .Field("flyMaxOffset", &Helicopter::flyMaxOffset)
      .Field("flyTime", &Helicopter::flyTime)
      .Field("ropeT", &Helicopter::ropeT)
      .Field("ropeMaxScale", &Helicopter::ropeMaxScale)
      .Field("ropeScaleDuration", &Helicopter::ropeScaleDuration);
}

void Helicopter::OnEnable() {}
void Helicopter::OnDisable() {}
void Helicopter::StartFly() {}
