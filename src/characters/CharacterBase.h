#pragma once
// The common base of squad members and enemies: the state (each write sets animator triggers
// and variants, the capsule radius and the shadow), health with a change notification, the
// ground test, the capped horizontal push and the turning rule, and the fight: the approach
// routine, blows and death with a ragdoll. Dead is final: the state setter ignores later writes.
#include "characters/CharacterState.h"
#include "characters/RagdollController.h"
#include "engine/Event.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

class CharacterBase : public Component {
 public:
  CharacterBase() { JoinRoster(RosterOf<CharacterBase>()); }  // the stuck-squad check finds characters without a scan
  static constexpr int ANIM_COUNT_WaitRescue = 1;
  static constexpr int ANIM_COUNT_Idle = 4;
  static constexpr int ANIM_COUNT_WaitFight = 3;
  static constexpr int ANIM_COUNT_Dance = 3;

  Event<> HealthChanged;  // raised on every write of Health
  // Raised when a character's object is destroyed, whether or not it died first: the water
  // removes characters without Die, and whoever keeps books on characters must hear of it.
  static Event<CharacterBase*>& DestroyedAction();  // held by the current World

  // Tuning, set per character in the scene.
  CharacterState CharacterStateAtInit = CharacterState::NotInitiated;
  Handle<CapsuleCollider> capsuleCollider;
  Handle<GameObject> shadow;  // shown only in WaitFight, Fight and FightWalk
  Handle<GameObject> rightHandForPunch;
  Handle<GameObject> leftHandForPunch;
  Handle<GameObject> rightLegForPunch;  // also where footfalls raise dust
  float checkGroundOffset = 0.0f;       // probe reach below the capsule's half-height
  float fightSpeed = 0.0f;              // approach push, velocity change per second
  float fightRange = 0.0f;              // the approach ends within this horizontal distance
  float maxVelocity = 0.0f;             // cap on horizontal speed
  float capsuleNormalR = 0.0f;
  float capsuleFightR = 0.0f;
  LayerMask checkGroundMask;
  Handle<Animator> animator;
  Handle<Rigidbody> rigidbody;
  Handle<RagdollController> ragdollController;
  int health = 3;
  int ANIM_COUNT_Fight = 0;  // fight clip variants; any count draws without overflow

  // Who this character is matched against; the arena assigns it.
  CharacterBase* Opponent() const { return _opponent.Get(); }
  void SetOpponent(CharacterBase* opponent) { _opponent = opponent; }

  virtual CharacterState CurrentState() const { return _currentState; }
  virtual void SetCurrentState(CharacterState value);

  int Health() const { return health; }
  // Stores h, raises HealthChanged, and kills the character once the stored health is 0 or less.
  void SetHealth(int h);
  bool IsDead() const { return CurrentState() == CharacterState::Dead; }

  // Resets the shared dance variant and takes the start state.
  virtual void Initiate();
  // An animation event on every step of the run cycle (players kick up dust there).
  virtual void AnimationStep() {}
  // Starts the approach to Opponent after waitTime seconds; stops any earlier approach.
  virtual void StartFight(float waitTime);
  // Stops the approach routine if one was started.
  virtual void StopFight();
  // Kills the character: fight stopped, state Dead, ragdoll on.
  virtual void Die();

  // Below this height nothing of a level is left: a figure that falls there is dead, so a
  // level never waits for someone falling for ever.
  static constexpr float kFallOutOfWorldY = -50.0f;

  // Blow moments of the fight clips: a hit effect at the point, and one hit point off the opponent.
  void AnimationPoint_RightPunch();
  void AnimationPoint_LeftPunch();
  void AnimationPoint_RightLegPunch();

  // The dance variant every dancer of the current World uses; -1 until the first dancer draws it.
  static int& danceVariant();

  // Whether a sphere swept down from the capsule meets a solid collider on a ground layer.
  bool IsGrounded() const;
  // Adds `vector3`'s horizontal part to the velocity, capping the horizontal speed at maxVelocity.
  void Move(const Vector3& vector3);
  // Faces the motion (or, in Fight, the opponent): yaw only.
  void CheckRotation();

  // The fields every character type declares; derived types call it from their own Reflect.
  template <class T>
  static void ReflectCharacter(TypeBuilder<T>& t);

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;
  // Kills a living figure that has fallen out of the world; every step of every figure runs it.
  void CheckFellOutOfWorld();

  RoutineHandle FightRoutineHandle;  // the running approach, if any

 private:
  Routine FightRoutine(float waitTime);
  void Blow(const Handle<GameObject>& point);
  float HorizontalDistanceToOpponent() const;

  Handle<CharacterBase> _opponent;
  CharacterState _currentState = CharacterState::NotInitiated;
};

template <class T>
void CharacterBase::ReflectCharacter(TypeBuilder<T>& t) {
  t.template Field<CharacterState>("CharacterStateAtInit", &T::CharacterStateAtInit)
      .template Field<Handle<CapsuleCollider>>("capsuleCollider", &T::capsuleCollider)
      .template Field<Handle<GameObject>>("shadow", &T::shadow)
      .template Field<Handle<GameObject>>("rightHandForPunch", &T::rightHandForPunch)
      .template Field<Handle<GameObject>>("leftHandForPunch", &T::leftHandForPunch)
      .template Field<Handle<GameObject>>("rightLegForPunch", &T::rightLegForPunch)
      .template Field<float>("checkGroundOffset", &T::checkGroundOffset)
      .template Field<float>("fightSpeed", &T::fightSpeed)
      .template Field<float>("fightRange", &T::fightRange)
      .template Field<float>("maxVelocity", &T::maxVelocity)
      .template Field<float>("capsuleNormalR", &T::capsuleNormalR)
      .Range(0.0f, Collider::kMaxFileSize)
      .template Field<float>("capsuleFightR", &T::capsuleFightR)
      .Range(0.0f, Collider::kMaxFileSize)
      .template Field<LayerMask>("checkGroundMask", &T::checkGroundMask)
      .template Field<Handle<Animator>>("animator", &T::animator)
      .template Field<Handle<Rigidbody>>("rigidbody", &T::rigidbody)
      .template Field<Handle<RagdollController>>("ragdollController", &T::ragdollController)
      .template Field<int>("health", &T::health)
      .template Field<int>("ANIM_COUNT_Fight", &T::ANIM_COUNT_Fight)
      .Range(0, static_cast<int>(AnimationLimits::kChoices));  // a motion has at most that many variants
  t.Operation("AnimationStep", &CharacterBase::AnimationStep)
      .Operation("AnimationPoint_RightPunch", &CharacterBase::AnimationPoint_RightPunch)
      .Operation("AnimationPoint_LeftPunch", &CharacterBase::AnimationPoint_LeftPunch)
      .Operation("AnimationPoint_RightLegPunch", &CharacterBase::AnimationPoint_RightLegPunch);
}
