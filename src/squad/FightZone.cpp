#include "squad/FightZone.h"

#include "level/TriggerDetector.h"

void FightZone::Reflect(TypeBuilder<FightZone>& t) {
  ReflectSingleton(t);
  t.Field("triggerDetector", &FightZone::triggerDetector)
      .Field("waitPointBases", &FightZone::waitPointBases)
      .Field("offsets", &FightZone::offsets)
      .Field("CamPoint", &FightZone::CamPoint);
}

void FightZone::Awake() { BehaviourSingleton::Awake(); }
void FightZone::OnEnable() {}
void FightZone::OnDisable() {}
void FightZone::StartFight() {}
CharacterBase* FightZone::GetNearestCharacter(const Vector3&, bool) const { return nullptr; }
void FightZone::OnEntered(Collider&) {}
void FightZone::OnPlayerDeath(PlayerCharacter*) {}
void FightZone::OnEnemyDeath(EnemyCharacter*) {}
