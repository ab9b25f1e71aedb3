/*
 * Turns each state write into animator parameters, capsule radius and shadow, and runs the fight
 * on top of that. StartFight sets FightWalk and starts a routine that pushes the body toward the
 * opponent with Move until the range is reached, then switches to Fight. Animation events call
 * Blow, which lowers the opponent's health through SetHealth, and health at zero leads to Die. The
 * destroyed event and the dance variant live in the World, so its characters share them.
 */
#include "characters/CharacterBase.h"

#include <cmath>

#include "core/F.h"
#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/World.h"

namespace {
struct CharacterAnnouncements {
  Event<CharacterBase*> destroyed;
};
}  // namespace

Event<CharacterBase*>& CharacterBase::DestroyedAction() { return WorldContext<CharacterAnnouncements>().destroyed; }

namespace {
struct DanceChoice {
  int variant = -1;
};
}  // namespace

int& CharacterBase::danceVariant() { return WorldContext<DanceChoice>().variant; }

namespace {
// A random integer in 1..count (inclusive); count below 1 reads as 1. Drawn from 0 so that
// count + 1 is never formed: it would overflow at the largest int.
int Variant(int count) { return Random::Range(0, count < 1 ? 1 : count) + 1; }
}  // namespace

// The radius starts as the normal one and the shadow as hidden, so a state that names neither
// resets what a fight state left behind. NotInitiated logs an error but is still stored.
void CharacterBase::SetCurrentState(CharacterState value) {
  if (_currentState == CharacterState::Dead) return;
  _currentState = value;
  float radius = capsuleNormalR;
  bool showShadow = false;
  const char* trigger = nullptr;
  switch (value) {
    case CharacterState::NotInitiated:
      Debug::LogError(name() + " not initiated!!");
      break;
    case CharacterState::WaitStart:
    case CharacterState::Run:
      if (animator) animator->SetFloat("IdleVariant", static_cast<float>(Variant(ANIM_COUNT_Idle)));
      trigger = "ToRun";
      break;
    case CharacterState::WaitRescue:
      if (animator) animator->SetInteger("Variant", Variant(ANIM_COUNT_WaitRescue));
      trigger = "ToWaitRescue";
      break;
    case CharacterState::Fall: trigger = "ToFall"; break;
    case CharacterState::Fly: trigger = "ToFly"; break;
    case CharacterState::Swim: trigger = "ToSwim"; break;
    case CharacterState::Climb: trigger = "ToClimb"; break;
    case CharacterState::WaitFight:
      radius = capsuleFightR;
      if (animator) animator->SetInteger("Variant", Variant(ANIM_COUNT_WaitFight));
      trigger = "ToWaitFight";
      showShadow = true;
      break;
    case CharacterState::Fight:
      radius = capsuleFightR;
      if (animator) animator->SetInteger("Variant", Variant(ANIM_COUNT_Fight));
      trigger = "ToFight";
      showShadow = true;
      break;
    case CharacterState::FightWalk:
      radius = capsuleFightR;
      trigger = "ToFightWalk";
      showShadow = true;
      break;
    case CharacterState::Dance:
      // The first dancer draws for all: if it draws 2, later dancers find 2 here and skip the draw
      // until an Initiate sets -1 again.
      if (danceVariant() == -1) danceVariant() = Variant(ANIM_COUNT_Dance);
      if (animator) animator->SetInteger("Variant", danceVariant());
      trigger = "ToDance";
      break;
    case CharacterState::Dead:
      break;
  }
  if (capsuleCollider) capsuleCollider->SetRadius(radius);
  if (shadow) shadow->SetActive(showShadow);
  // Fired after the variant parameters are set, so a transition that reads them gets the value
  // just drawn.
  if (trigger && animator) animator->SetTrigger(trigger);
}

// Listeners run between the store and the death check, so they see the new health before Die has
// run for it.
void CharacterBase::SetHealth(int h) {
  health = h;
  HealthChanged.Invoke();
  if (health <= 0) Die();
}

void CharacterBase::Initiate() {
  danceVariant() = -1;
  SetCurrentState(CharacterStateAtInit);
}

bool CharacterBase::IsGrounded() const {
  if (!capsuleCollider) return false;
  const CapsuleCollider& capsule = *capsuleCollider;
  const Vector3 origin = capsule.bounds().center;
  const float radius = capsule.radius() - 0.05f;
  // Measured from the capsule's centre: height 2 at scale 1 with an offset of 0.1 gives 1 + 0.1 =
  // 1.1.
  const float reach = std::fabs(checkGroundOffset) + capsule.height() * transform().lossyScale().y * 0.5f;
  // A solid hit of the centre line within the reach means the sphere meets it too, and is far
  // cheaper; only a miss (an edge, a hole) needs the sweep itself.
  if (Physics::Raycast(origin, Math::Down, reach, checkGroundMask, QueryTriggerInteraction::Ignore))
    return true;
  return Physics::SphereCastAny(origin, radius, Math::Down, reach, checkGroundMask, QueryTriggerInteraction::Ignore);
}

void CharacterBase::Move(const Vector3& vector3) {
  if (!rigidbody) return;
  const Vector3 v = rigidbody->velocity();
  // The y of the push is dropped and v.y is kept, so a fall goes on unchanged. With a cap of 5,
  // velocity (3, -2, 0) and push (3, 0, 8) sum to (6, 0, 8), length 10, which is scaled to (3, 0,
  // 4); the body gets (3, -2, 4).
  Vector3 h(v.x + vector3.x, 0.0f, v.z + vector3.z);
  if (Math::Magnitude(h) > maxVelocity) h = Math::Normalized(h) * maxVelocity;
  rigidbody->SetVelocity(Vector3(h.x, v.y, h.z));
}

void CharacterBase::CheckRotation() {
  float a = 0.0f, b = 0.0f;
  if (rigidbody) {
    const Vector3 v = rigidbody->velocity();
    a = v.z;
    b = v.x;
  }
  if (CurrentState() == CharacterState::Fight && Opponent()) {
    const Vector3 own = transform().position();
    const Vector3 other = Opponent()->transform().position();
    a = other.z - own.z;
    b = other.x - own.x;
  }
  transform().SetLocalEulerAngles(Vector3(0.0f, F::GetAngleOfVector(a, b), 0.0f));
}

void CharacterBase::FixedUpdate() {
  CheckFellOutOfWorld();
  if (IsDead()) return;
  if (CurrentState() == CharacterState::Fight) CheckRotation();
}

void CharacterBase::CheckFellOutOfWorld() {
  // Derived Die overrides announce on every call, so the living check keeps a body that goes on
  // falling from announcing each step.
  if (!IsDead() && transform().position().y < kFallOutOfWorldY) Die();
}

void CharacterBase::StartFight(float waitTime) {
  // Two approaches at once would both push the body, so the earlier one ends first.
  StopFight();
  SetCurrentState(CharacterState::FightWalk);
  FightRoutineHandle = StartCoroutine(FightRoutine(waitTime));
}

void CharacterBase::StopFight() {
  if (FightRoutineHandle) StopCoroutine(FightRoutineHandle);
}

// Opponent must be set: the pointer is used unchecked here, and FightRoutine tests it before
// calling.
float CharacterBase::HorizontalDistanceToOpponent() const {
  const Vector3 own = transform().position();
  const Vector3 other = Opponent()->transform().position();
  return Math::Magnitude(Vector3(other.x - own.x, 0.0f, other.z - own.z));
}

Routine CharacterBase::FightRoutine(float waitTime) {
  if (waitTime > 0.0f) co_await WaitForSeconds{waitTime};
  if (!Opponent() || Opponent()->IsDead()) {
    StopFight();
    co_return;
  }
  if (rigidbody) {
    rigidbody->SetVelocity(Math::Zero3);
    rigidbody->SetConstraints(rigidbody->constraints() | RigidbodyConstraints::FreezeRotation);
  }
  if (HorizontalDistanceToOpponent() <= fightRange) {
    if (rigidbody) rigidbody->SetVelocity(Math::Zero3);
    SetCurrentState(CharacterState::Fight);
    FightRoutineHandle = RoutineHandle();
    co_return;
  }
  while (true) {
    if (!Opponent()) {  // removed from the scene between two steps
      FightRoutineHandle = RoutineHandle();
      co_return;
    }
    const Vector3 own = transform().position();
    const Vector3 other = Opponent()->transform().position();
    const Vector3 offset(other.x - own.x, 0.0f, other.z - own.z);
    const float length = Math::Magnitude(offset);
    // Within the last unit the push shrinks with the distance.
    const Vector3 direction = length > 1.0f ? offset / length : offset;
    // Each step adds velocity rather than setting it: fightSpeed 50 at a 0.02 s step adds 1 unit
    // per second, or 0.5 when half a unit is left.
    Move(direction * fightSpeed * Time::fixedDeltaTime());
    CheckRotation();
    co_await WaitForFixedUpdate{};
    // The length was measured before the wait, so Fight starts one physics step after the range
    // was met.
    if (length <= fightRange) {
      if (rigidbody) rigidbody->SetVelocity(Math::Zero3);
      SetCurrentState(CharacterState::Fight);
      FightRoutineHandle = RoutineHandle();
      co_return;
    }
    if (!Opponent() || Opponent()->IsDead()) {
      FightRoutineHandle = RoutineHandle();
      co_return;
    }
  }
}

void CharacterBase::Blow(const Handle<GameObject>& point) {
  VFXManager::OnFight(point ? point->transform().position() : transform().position());
  CharacterBase* opponent = Opponent();
  // The check leaves a beaten opponent alone and keeps blows from taking health below zero; from
  // 3, the third blow stores 0 and kills.
  if (opponent && opponent->Health() > 0) opponent->SetHealth(opponent->Health() - 1);
}

void CharacterBase::AnimationPoint_RightPunch() { Blow(rightHandForPunch); }
void CharacterBase::AnimationPoint_LeftPunch() { Blow(leftHandForPunch); }
void CharacterBase::AnimationPoint_RightLegPunch() { Blow(rightLegForPunch); }

void CharacterBase::Die() {
  if (IsDead()) return;
  // The routine does not look at its own character's death, so without this stop it would go on
  // pushing the body.
  StopFight();
  SetCurrentState(CharacterState::Dead);
  if (ragdollController) ragdollController->SetRagdoll(true);
}

void CharacterBase::OnDestroy() { DestroyedAction().Invoke(this); }
