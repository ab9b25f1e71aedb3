#pragma once
// The player's stick figure. Nobody steers it: it pushes itself along +x every physics step,
// loses its footing over dug holes, falls, lands and runs on, and waits when a squad mate blocks
// the way. Along the route it picks up bonuses, may be rescued from a trap, takes its place in
// the arena and fights, climbs stairs and leaves at the finish. Four moments are announced to
// the whole game through class-wide events.
#include <vector>

#include "characters/CharacterBase.h"
#include "engine/render/MeshRenderer.h"

class Stair;
class TriggerDetector;

class PlayerCharacter : public CharacterBase {
 public:
  static void Reflect(TypeBuilder<PlayerCharacter>& t);

  // Announcements about any squad member, held by the current World (a new World starts with
  // no listeners).
  static Event<PlayerCharacter*>& RescueAction();
  static Event<PlayerCharacter*>& ReachFightAction();
  static Event<PlayerCharacter*>& ReachFinishAction();
  static Event<PlayerCharacter*>& DeathAction();
  // A catcher touched an object on the bonus layer; the pickups (a layer above) collect themselves.
  static Event<GameObject*>& CatchAction();

  // Tuning, set per character in the scene.
  Handle<TriggerDetector> catcherTriggerDetector;  // collects bonuses
  Handle<TriggerDetector> playerTriggerDetector;   // other squad members inside hold this one back
  Vector3 runForce{0.0f};                          // velocity change per second
  float stairSpeed = 0.0f;                         // climbing speed, units per second
  float fightWaitRange = 0.0f;                     // the walk to the waiting point ends this close
  float fightWaitSpeed = 0.0f;                     // push toward the waiting point, per second
  Vector3 stairImpulse{0.0f};                      // velocity change at the top of a stair
  std::vector<Handle<MeshRenderer>> hairMeshRenderers;  // the hair styles; one is shown
  std::vector<Color> hairMaterials;                     // the hair colours

  bool IsRunBlockedByZone = false;  // set by no-run zones

  void SetCurrentState(CharacterState value) override;

  // Frees a trapped character with the given state, detached from its parent.
  void RescueMe(CharacterState newCharacterState);
  // Entered the arena: wait-fight state, then a walk to the waiting point unless the fight began.
  void ReachFightPoint(const Vector3& fightWaitPoint);
  // Starts a climb, unless one is running or this character already stands on a stair.
  void EnterStair(Stair* stair);
  // Reached the finish: announced, off any stair, object deactivated.
  void ReachFinish();
  // After a won fight: face +x and run again after a short random delay.
  void StartRunAfterFight();

  void AnimationStep() override;
  void StartFight(float waitTime) override;
  void Die() override;

  // The air rule for one physics step: the state to change to (or the same state), and whether
  // the one-step hold is used up.
  struct AirStep {
    CharacterState state;
    bool clearWait1Update;
  };
  static AirStep AirLogic(CharacterState state, bool grounded, float vy, bool needWait1Update);

  // Whether a squad member inside the volume holds this one back (not trapped, waiting or dead).
  bool CheckRunBlocked() const;

  bool isRunBlockedByOtherPlayer() const { return _isRunBlockedByOtherPlayer; }
  bool needWait1Update() const { return _needWait1Update; }
  const std::vector<Handle<PlayerCharacter>>& blockPlayers() const { return _blockPlayers; }
  Vector3 fightWaitPoint() const { return _fightWaitPoint; }
  Stair* stairBuffer() const { return _stairBuffer.Get(); }
  const RoutineHandle& RunToFightPointRoutineHandle() const { return _runToFightPointRoutineHandle; }

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void OnCatcherEnter(Collider& other);
  void OnPlayerEnter(Collider& other);
  void OnPlayerExit(Collider& other);
  PlayerCharacter* OtherPlayer(Collider& other) const;
  void PickHair();
  Routine RunToFightPointRoutine();
  Routine ClimbRoutine();

  bool _isRunBlockedByOtherPlayer = false;
  std::vector<Handle<PlayerCharacter>> _blockPlayers;  // not owned
  bool _needWait1Update = false;
  RoutineHandle _runToFightPointRoutineHandle;
  Vector3 _fightWaitPoint{0.0f};
  Handle<Stair> _stairBuffer;  // the stair being climbed
};
