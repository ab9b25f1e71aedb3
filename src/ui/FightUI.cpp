#include "ui/FightUI.h"

#include "engine/GameObject.h"

void FightUI::Reflect(TypeBuilder<FightUI>& t) {
  ReflectSingleton(t);
  t.Field("fightUI", &FightUI::fightUI).Field("players", &FightUI::players).Field("enemies", &FightUI::enemies);
}

void FightUI::OnStartFight(const std::vector<Handle<PlayerCharacter>>&, const std::vector<Handle<EnemyCharacter>>&) {}
void FightUI::OnStopFight() {}
