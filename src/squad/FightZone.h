#pragma once
// The fight arena at the end of a level. Its enemies stand inside from the start; each squad
// member that walks in gets a waiting point; when the squad's books say everyone has arrived
// (CharactersManager::StartFightAction) every waiting fighter is paired with the nearest
// opponent, and fighters whose opponent died are re-paired. The last enemy's death wins the
// arena, the last arena member's death loses the level.
#include <vector>

#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "core/BehaviourSingleton.h"

class Collider;
class TriggerDetector;

class FightZone : public BehaviourSingleton<FightZone> {
 public:
  static void Reflect(TypeBuilder<FightZone>& t);

  // Set per scene.
  Handle<TriggerDetector> triggerDetector;  // the arena's volume; lets squad members through
  Handle<GameObject> waitPointBases;        // base of the waiting points
  std::vector<Vector3> offsets;             // one per waiting point, world axes
  std::vector<Handle<EnemyCharacter>> Enemies;  // the living enemies; filled on creation, not owned
  Handle<GameObject> CamPoint;                  // the camera's target during the fight

  // Pairs every waiting fighter on both sides with its nearest opponent.
  void StartFight();
  // The nearest living enemy (needGetEnemy) or arena member to a point; null when there is none.
  CharacterBase* GetNearestCharacter(const Vector3& toPoint, bool needGetEnemy) const;

  bool isFightNow() const { return _isFightNow; }
  int curIndex() const { return _curIndex; }
  const std::vector<Handle<PlayerCharacter>>& players() const { return _players; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnEntered(Collider& other);
  void OnPlayerDeath(PlayerCharacter* playerCharacter);
  void OnEnemyDeath(EnemyCharacter* enemyCharacter);

  std::vector<Handle<PlayerCharacter>> _players;  // not owned: the scene owns its characters
  int _curIndex = 0;
  bool _isFightNow = false;
};
