/*
 * Runs the goal helicopter from two trigger volumes and a set of coroutines that advance once per
 * frame. Enabling it either publishes it as the finish helicopter and subscribes to the volumes,
 * or goes straight to departure. The rope volume starts the lowering and the door opening;
 * StartFly replaces both with their reverse and adds the flight. _isRopeThrowed and _isFlying are
 * one-way latches that no method here resets.
 */
#include "squad/Helicopter.h"

#include "audio/Sound.h"
#include "characters/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "core/TriggerDetector.h"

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

namespace {
struct FinishHelicopterRecord {
  Handle<Helicopter> helicopter;
};
}  // namespace

// Returns a reference because OnEnable assigns through it, so a helicopter enabled later replaces
// an earlier one.
Handle<Helicopter>& Helicopter::FinishHelicopter() { return WorldContext<FinishHelicopterRecord>().helicopter; }

void Helicopter::OnEnable() {
  TriggerDetector* cabin = getPlayerTriggerDetector.Get();
  if (!cabin || !cabin->gameObject()->activeInHierarchy()) {
    StartFly();
    return;
  }
  FinishHelicopter() = this;
  // Hidden until RopeRoutine has set a starting length and switches the rope on.
  if (ropeT) ropeT->SetActive(false);
  ListenWhileEnabled(cabin->TriggerEnterActionDetailed, &Helicopter::OnCabinEntered);
  if (throwRopeTriggerDetector)
    ListenWhileEnabled(throwRopeTriggerDetector->TriggerEnterActionDetailed, &Helicopter::OnRopeVolumeEntered);
}

void Helicopter::OnDisable() {
  // A helicopter switched off or gone with its scene takes its rotor's sound along.
  if (_isFlying) sound::Stop(SoundId::Helicopter);
}

void Helicopter::OnCabinEntered(Collider& other) {
  // The detector's layer list lets only squad members through; anything else is ignored.
  if (auto* player = other.gameObject()->GetComponent<PlayerCharacter>()) player->ReachFinish();
}

void Helicopter::OnRopeVolumeEntered(Collider& /*other*/) {
  // More members may enter after the first; without the latch each would restart the rope from
  // zero length.
  if (_isRopeThrowed) return;
  _isRopeThrowed = true;
  ThowRope();
}

void Helicopter::ThowRope() {
  _ropeRoutine = StartCoroutine(RopeRoutine(true));
  _doorRoutine = StartCoroutine(SetDoorOpenedRoutine(true));
}

void Helicopter::StartFly() {
  if (_isFlying) return;
  if (stairToDisable) stairToDisable->SetActive(false);
  // Routines need an active owner: a switched-off helicopter stays where it is.
  if (!isActiveAndEnabled()) return;
  // Latched only after the active check: a call on a switched-off helicopter hides the stair but
  // leaves a later call free to fly.
  _isFlying = true;
  if (_ropeRoutine.IsRunning()) StopCoroutine(_ropeRoutine);
  if (_doorRoutine.IsRunning()) StopCoroutine(_doorRoutine);
  _ropeRoutine = StartCoroutine(RopeRoutine(false));
  _doorRoutine = StartCoroutine(SetDoorOpenedRoutine(false));
  sound::Play(SoundId::Helicopter);
  StartCoroutine(FlyRoutine());
}

void Helicopter::SetRopeLength(float length) {
  Vector3 scale = ropeT->transform().localScale();
  scale.y = length;
  ropeT->transform().SetLocalScale(scale);
}

// Scales the rope linearly between nothing and ropeMaxScale. With a maximum of 4 and a duration of
// 2, half a second gives length 1 when lowering and 3 when pulling in. A duration of zero skips
// the loop, and with it the division.
Routine Helicopter::RopeRoutine(bool needThrow) {
  if (!ropeT) co_return;
  const float from = needThrow ? 0.0f : ropeMaxScale;
  const float to = needThrow ? ropeMaxScale : 0.0f;
  SetRopeLength(from);
  ropeT->SetActive(true);
  for (float t = 0.0f; t < ropeScaleDuration; t += Time::deltaTime()) {
    SetRopeLength(from + (to - from) * t / ropeScaleDuration);
    co_await NextFrame{};
    // The rope may be destroyed while the routine is suspended, and SetRopeLength dereferences it
    // unchecked.
    if (!ropeT) co_return;
  }
  // The loop stops short of the exact end value, so it is written here.
  SetRopeLength(to);
  if (!needThrow) ropeT->SetActive(false);
}

Routine Helicopter::SetDoorOpenedRoutine(bool needOpened) {
  if (!door) co_return;
  const Vector3 from = needOpened ? doorClosedRotation : doorOpenedRotation;
  const Vector3 to = needOpened ? doorOpenedRotation : doorClosedRotation;
  for (float t = 0.0f; t < doorCloseTime; t += Time::deltaTime()) {
    // Each angle is interpolated as a plain number: going from 350 to 10 sweeps back through 340
    // degrees, not forward through 20.
    door->transform().SetLocalEulerAngles(from + (to - from) * Math::Clamp01(t / doorCloseTime));
    co_await NextFrame{};
    if (!door) co_return;
  }
  door->transform().SetLocalEulerAngles(to);
}

Routine Helicopter::FlyRoutine() {
  const Vector3 start = transform().position();
  const Vector3 end = start + flyMaxOffset;
  for (float t = 0.0f; t < flyTime; t += Time::deltaTime()) {
    // The clamp keeps a curve that leaves 0 to 1 from carrying the helicopter outside the segment.
    // A curve value of 0.25 with an offset of 40 puts it 10 along.
    transform().SetPosition(start + (end - start) * Math::Clamp01(flySpeedCurve.Evaluate(t / flyTime)));
    co_await NextFrame{};
  }
  transform().SetPosition(end);
  sound::Stop(SoundId::Helicopter);  // out of sight and earshot
}
