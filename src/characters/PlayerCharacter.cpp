/*
 * Moves a squad member along its route. Each physics step checks for a fall out of the world, lets
 * AirLogic choose between Run, Fall and Fly, and then pushes the body unless a zone or a mate
 * blocks it; the trigger detectors keep the list of mates that CheckRunBlocked reads. The walk to
 * the waiting point and the stair climb run as routines beside that step, and the stair handle
 * tells the climb whether to go on. Rescue, arena, finish, death and bonus contacts go out as
 * events held by the World.
 */
#include "characters/PlayerCharacter.h"

#include <algorithm>
#include <cmath>

#include "characters/Stair.h"
#include "core/CoroutineTemplate.h"
#include "core/Extensions.h"
#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "core/LayersAndTagsUtility.h"
#include "core/TriggerDetector.h"

namespace {
// The squad members' announcements of one World.
struct PlayerAnnouncements {
  Event<PlayerCharacter*> rescue, reachFight, reachFinish, death;
  Event<GameObject*> caught;
};
}  // namespace

Event<PlayerCharacter*>& PlayerCharacter::RescueAction() { return WorldContext<PlayerAnnouncements>().rescue; }
Event<PlayerCharacter*>& PlayerCharacter::ReachFightAction() { return WorldContext<PlayerAnnouncements>().reachFight; }
Event<PlayerCharacter*>& PlayerCharacter::ReachFinishAction() { return WorldContext<PlayerAnnouncements>().reachFinish; }
Event<PlayerCharacter*>& PlayerCharacter::DeathAction() { return WorldContext<PlayerAnnouncements>().death; }
Event<GameObject*>& PlayerCharacter::CatchAction() { return WorldContext<PlayerAnnouncements>().caught; }

void PlayerCharacter::Reflect(TypeBuilder<PlayerCharacter>& t) {
  ReflectCharacter(t);
  t.Field("catcherTriggerDetector", &PlayerCharacter::catcherTriggerDetector)
      .Field("playerTriggerDetector", &PlayerCharacter::playerTriggerDetector)
      .Field("runForce", &PlayerCharacter::runForce)
      .Field("stairSpeed", &PlayerCharacter::stairSpeed)
      .Field("fightWaitRange", &PlayerCharacter::fightWaitRange)
      .Field("fightWaitSpeed", &PlayerCharacter::fightWaitSpeed)
      .Field("stairImpulse", &PlayerCharacter::stairImpulse)
      .Field("hairMeshRenderers", &PlayerCharacter::hairMeshRenderers)
      .Field("hairMaterials", &PlayerCharacter::hairMaterials);
}

void PlayerCharacter::SetCurrentState(CharacterState value) {
  CharacterBase::SetCurrentState(value);
  // Arms the one-step hold, which AirLogic spends on the first velocity reading that speaks for
  // the opposite air state.
  _needWait1Update = true;
  if (value == CharacterState::Run) transform().SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
}

// Decides from its arguments alone, and the order of tests matters: in Run and Fall the ground
// beats velocity, and velocity is read before the hold. In Fall, off the ground with vy 0.5 and
// the hold armed, the first step stays in Fall and spends the hold; if vy is still above zero on
// the next, the state becomes Fly.
PlayerCharacter::AirStep PlayerCharacter::AirLogic(CharacterState state, bool grounded, float vy,
                                                   bool needWait1Update) {
  switch (state) {
    case CharacterState::Run:
      if (grounded) return {state, false};
      return {vy >= 0.0f ? CharacterState::Fly : CharacterState::Fall, false};
    case CharacterState::Fall:
      if (grounded) return {CharacterState::Run, false};
      if (vy <= 0.0f) return {state, false};
      if (needWait1Update) return {state, true};
      return {CharacterState::Fly, false};
    case CharacterState::Fly:
      // The ground is not tested while flying: a thrown character must come down through Fall.
      if (vy >= 0.0f) return {state, false};
      if (needWait1Update) return {state, true};
      return {CharacterState::Fall, false};
    default:
      return {state, false};
  }
}

bool PlayerCharacter::CheckRunBlocked() const {
  for (const auto& other : _blockPlayers) {
    if (!other) continue;
    const CharacterState s = other->CurrentState();
    if (s != CharacterState::WaitRescue && s != CharacterState::WaitFight && s != CharacterState::Dead) return true;
  }
  return false;
}

// Takes the place of the base step, so it repeats the fall check and the turning in Fight.
void PlayerCharacter::FixedUpdate() {
  CheckFellOutOfWorld();
  CharacterState state = CurrentState();
  if (state == CharacterState::Fight) CheckRotation();

  if (rigidbody && (state == CharacterState::Run || state == CharacterState::Fall || state == CharacterState::Fly)) {
    // Only Run and Fall ask the ground; the probe is the costly part of a step.
    const bool grounded = state != CharacterState::Fly && IsGrounded();
    const AirStep step = AirLogic(state, grounded, rigidbody->velocity().y, _needWait1Update);
    if (step.clearWait1Update) _needWait1Update = false;
    if (step.state != state) SetCurrentState(step.state);
    // Read again because a change counts at once: a runner that has just gone into Fall gets no
    // push below, while one that went into Fly does.
    state = CurrentState();
  }

  if (state == CharacterState::Run || state == CharacterState::Swim || state == CharacterState::Fly) {
    _isRunBlockedByOtherPlayer = CheckRunBlocked();
    // The push is a velocity change: a runForce x of 25 at a 0.02 s step adds 0.5, and Move caps
    // the sum.
    if (!IsRunBlockedByZone && !_isRunBlockedByOtherPlayer) Move(runForce * Time::fixedDeltaTime());
  }

  if (animator && rigidbody && maxVelocity > 0.0f)
    animator->SetFloat("SpeedK", std::fabs(rigidbody->velocity().x) / maxVelocity);
}

// Null means not a squad mate: the own capsule is ruled out before the component lookup, other
// colliders on the own object after it.
PlayerCharacter* PlayerCharacter::OtherPlayer(Collider& other) const {
  if (capsuleCollider.Get() == &other) return nullptr;
  PlayerCharacter* player = other.gameObject()->GetComponent<PlayerCharacter>();
  return player == this ? nullptr : player;
}

// Keeps each mate at most once, however many of its colliders enter, so the single erase in
// OnPlayerExit removes it completely.
void PlayerCharacter::OnPlayerEnter(Collider& other) {
  PlayerCharacter* player = OtherPlayer(other);
  if (!player) return;
  for (const auto& p : _blockPlayers)
    if (p.Get() == player) return;
  _blockPlayers.emplace_back(player);
}

void PlayerCharacter::OnPlayerExit(Collider& other) {
  PlayerCharacter* player = OtherPlayer(other);
  if (!player) return;
  auto it = std::find_if(_blockPlayers.begin(), _blockPlayers.end(),
                         [player](const Handle<PlayerCharacter>& p) { return p.Get() == player; });
  if (it != _blockPlayers.end()) _blockPlayers.erase(it);
}

void PlayerCharacter::OnCatcherEnter(Collider& other) {
  if (other.gameObject()->layer != LayersAndTagsUtility::Bonus()) return;
  CatchAction().Invoke(other.gameObject());
}

void PlayerCharacter::OnEnable() {
  if (catcherTriggerDetector)
    ListenWhileEnabled(catcherTriggerDetector->TriggerEnterActionDetailed, &PlayerCharacter::OnCatcherEnter);
  if (playerTriggerDetector) {
    ListenWhileEnabled(playerTriggerDetector->TriggerEnterActionDetailed, &PlayerCharacter::OnPlayerEnter);
    ListenWhileEnabled(playerTriggerDetector->TriggerExitActionDetailed, &PlayerCharacter::OnPlayerExit);
  }
  PickHair();
}

void PlayerCharacter::PickHair() {
  Handle<MeshRenderer> renderer = Extensions::GetRandom(hairMeshRenderers);
  if (!renderer) return;
  if (!hairMaterials.empty()) renderer->color = Extensions::GetRandom(hairMaterials);
  renderer->gameObject()->SetActive(true);
}

// The new state and the detachment come before the announcement, so listeners find a free
// character.
void PlayerCharacter::RescueMe(CharacterState newCharacterState) {
  SetCurrentState(newCharacterState);
  if (Transform* parent = transform().parent()) {
    gameObject()->name = "Player from " + parent->gameObject()->name;
    transform().SetParent(nullptr, true);
  }
  RescueAction().Invoke(this);
}

void PlayerCharacter::ReachFightPoint(const Vector3& fightWaitPoint) {
  SetCurrentState(CharacterState::WaitFight);
  // Stored before the event, so a listener that asks for fightWaitPoint gets the new one.
  _fightWaitPoint = fightWaitPoint;
  ReachFightAction().Invoke(this);
  // Someone reacting to ReachFightAction may have sent us into the fight already.
  if (CurrentState() == CharacterState::WaitFight) _runToFightPointRoutineHandle = StartCoroutine(RunToFightPointRoutine());
}

Routine PlayerCharacter::RunToFightPointRoutine() {
  if (rigidbody) {
    rigidbody->SetVelocity(Math::Zero3);
    rigidbody->SetConstraints(rigidbody->constraints() | RigidbodyConstraints::FreezeRotation);
  }
  // Only the animation changes: the state stays WaitFight, which CheckRunBlocked lets pass, while
  // FightWalk would hold back the mates behind.
  if (animator) animator->SetTrigger("ToFightWalk");
  while (true) {
    const Vector3 position = transform().position();
    const Vector3 offset(_fightWaitPoint.x - position.x, 0.0f, _fightWaitPoint.z - position.z);
    const float length = Math::Magnitude(offset);
    const Vector3 direction = length > 1.0f ? offset / length : offset;
    Move(direction * fightWaitSpeed * Time::fixedDeltaTime());
    co_await WaitForFixedUpdate{};
    // Tests the distance from before the step, so one last push is made inside the range before
    // the stop.
    if (length <= fightWaitRange) {
      if (rigidbody) rigidbody->SetVelocity(Math::Zero3);
      co_return;
    }
  }
}

void PlayerCharacter::StartFight(float waitTime) {
  // Otherwise the walk to the waiting point and the approach would both push the body, each toward
  // its own target.
  if (_runToFightPointRoutineHandle) StopCoroutine(_runToFightPointRoutineHandle);
  CharacterBase::StartFight(waitTime);
}

void PlayerCharacter::StartRunAfterFight() {
  if (FightRoutineHandle) StopCoroutine(FightRoutineHandle);
  transform().SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
  if (rigidbody) rigidbody->SetIsKinematic(false);
  // The delay is drawn per character, so the squad does not set off in one step. A character that
  // dies meanwhile stays dead, as the base setter ignores the Run.
  CoroutineTemplate::WaitAndDoCoroutine(this, Random::Range(0.1f, 0.3f),
                                        [this] { SetCurrentState(CharacterState::Run); });
}

void PlayerCharacter::ReachFinish() {
  ReachFinishAction().Invoke(this);
  if (Stair* stair = _stairBuffer.Get()) {
    stair->DeletePlayerFromList(this);
    // ClimbRoutine reads this handle after each frame it waits and ends when it is null.
    _stairBuffer = nullptr;
  }
  gameObject()->SetActive(false);
}

// The base skips a character that is already dead, but the event is raised on each call, so
// listeners must allow for repeats.
void PlayerCharacter::Die() {
  CharacterBase::Die();
  DeathAction().Invoke(this);
}

void PlayerCharacter::AnimationStep() {
  VFXManager::OnRun(rightLegForPunch ? rightLegForPunch->transform().position() : transform().position());
}

void PlayerCharacter::EnterStair(Stair* stair) {
  // The handle covers the wait at the foot of the stair, when the state is not yet Climb.
  if (!stair || CurrentState() == CharacterState::Climb || _stairBuffer) return;
  _stairBuffer = stair;
  StartCoroutine(ClimbRoutine());
}

Routine PlayerCharacter::ClimbRoutine() {
  Stair* stair = _stairBuffer.Get();
  // Kinematic while the routine places the body itself, so gravity and contacts do not move it off
  // the stair.
  if (rigidbody) rigidbody->SetIsKinematic(true);
  const float yaw = transform().localEulerAngles().y;
  const float z0 = stair->IsFinishStair ? 2.0f : 0.0f;
  const float inX = stair->pointIn ? stair->pointIn->transform().position().x : transform().position().x;
  const float outY = stair->pointOut ? stair->pointOut->transform().position().y : transform().position().y;
  const Vector3 start(inX, transform().position().y, z0);
  const Vector3 end(inX, outY, z0);
  // A rise of 6 at speed 3 takes 2 seconds. A speed of 0 or an end below the start skips the
  // climbing loop, and the figure is put at the end directly.
  const float duration = stairSpeed > 0.0f ? (end.y - start.y) / stairSpeed : 0.0f;

  // Committed to the stair: wait in place until the gap to the climbers allows the start.
  while (!stair->TryGetY(this, start.y)) {
    co_await NextFrame{};
    stair = _stairBuffer.Get();
    if (!stair) co_return;  // finished or the stair is gone
  }
  SetCurrentState(CharacterState::Climb);
  transform().SetLocalEulerAngles(Vector3(0.0f, stair->transform().eulerAngles().y, 0.0f));
  transform().SetPosition(start);
  float t = 0.0f;
  while (t < duration) {
    co_await NextFrame{};
    stair = _stairBuffer.Get();
    if (!stair) co_return;
    const float f = Math::Clamp01(t / duration);
    // Time advances only when the stair grants the height, so a refused climber asks for the same
    // height next frame. With duration 2, t 0.5 and a rise of 6, f is 0.25 and the height asked
    // for is start.y + 1.5.
    if (stair->TryGetY(this, start.y + (end.y - start.y) * f)) {
      transform().SetPosition(start + (end - start) * f);
      t += Time::deltaTime();
    }
  }
  stair->DeletePlayerFromList(this);
  // Inside the loop f stays below 1, so the exact top is set here.
  transform().SetPosition(end);
  transform().SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
  if (rigidbody) {
    // Must come before the impulse, as a kinematic body does not respond to forces.
    rigidbody->SetIsKinematic(false);
    rigidbody->AddForce(stairImpulse, ForceMode::VelocityChange);
  }
  SetCurrentState(CharacterState::Run);
  // Cleared last: until then EnterStair refuses another climb.
  _stairBuffer = nullptr;
}
