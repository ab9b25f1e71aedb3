#pragma once
// The showdown that may close a level. Its enemies stand inside from the start; each squad
// member that walks in gets a waiting point; when the squad's books say everyone has arrived
// (CharactersManager::StartFightAction) every waiting fighter is paired with the nearest
// opponent, and fighters whose opponent died are re-paired. The last enemy's death wins the
// arena, the last arena member's death loses the level. An arena with no living enemy has no
// fight: whoever arrives there runs on as after a won one. A character removed from the scene
// without dying is forgotten like a dead one. While the fight runs every fighter is held within
// laneHalfDepth of the arena in z, so a crowd cannot shove anyone off the floor.
#include <vector>

#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "core/BehaviourSingleton.h"

class Collider;
class TriggerDetector;

class FightZone : public BehaviourSingleton<FightZone> {
 public:
  static void Reflect(TypeBuilder<FightZone>& t);

  // The arena's announcements for the layers above (the game controller, the fight's display).
  // Every fighter of the squad fell: the level is lost.
  static Event<>& FightLostAction();
  // The fight is over, won or lost.
  static Event<>& FightStoppedAction();

  // Set per scene.
  Handle<TriggerDetector> triggerDetector;  // the arena's volume; lets squad members through
  Handle<GameObject> waitPointBases;        // base of the waiting points
  std::vector<Vector3> offsets;             // one per waiting point, world axes
  std::vector<Handle<EnemyCharacter>> Enemies;  // the living enemies; filled on creation, not owned
  Handle<GameObject> CamPoint;                  // the camera's target during the fight
  // How far (world z, either side of the arena) a fighter may be shoved before it is held:
  // pushed off the floor's edge in a crowd it would fall, alive, and stall the fight.
  float laneHalfDepth = 0.8f;

  // Pairs every waiting fighter on both sides with its nearest opponent.
  void StartFight();
  // The nearest living enemy (needGetEnemy) or arena member to a point; null when there is none.
  CharacterBase* GetNearestCharacter(const Vector3& toPoint, bool needGetEnemy) const;
  // Whether an enemy of the arena is still alive.
  bool HasLivingEnemy() const;

  bool isFightNow() const { return _isFightNow; }
  bool isLost() const { return _isLost; }
  int curIndex() const { return _curIndex; }
  const std::vector<Handle<PlayerCharacter>>& players() const { return _players; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void OnEntered(Collider& other);
  void OnPlayerDeath(PlayerCharacter* playerCharacter);
  void OnEnemyDeath(EnemyCharacter* enemyCharacter);
  void OnCharacterDestroyed(CharacterBase* character);

  // Whether an arena member is still alive.
  bool HasLivingPlayer() const;
  // Re-aims the side whose opponents may have died: a fighter whose opponent is gone after a
  // short random pause, one still walking at once.
  void Repair(bool players);
  void OnWon();
  void OnLost();
  // Holds one fighter within the arena's lane.
  void KeepInLane(CharacterBase* c) const;
  // No enemy to fight: every waiting arrival goes back to running.
  void SendOn();

  std::vector<Handle<PlayerCharacter>> _players;  // not owned: the scene owns its characters
  int _curIndex = 0;
  bool _isFightNow = false;
  bool _isLost = false;
  bool _destroyChecksPending = false;
  bool _reportedStranger = false;  // a collider without a squad member was logged once
};
