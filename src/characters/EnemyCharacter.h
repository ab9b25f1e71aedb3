#pragma once
// An enemy of the fight arena: the shared character behaviour, set up in WaitFight, and a
// class-wide death announcement the arena listens to.
#include "characters/CharacterBase.h"

class EnemyCharacter : public CharacterBase {
 public:
  static void Reflect(TypeBuilder<EnemyCharacter>& t);

  // Raised by every Die, also on a dead enemy; held by the current World.
  static Event<EnemyCharacter*>& DeathAction();

  void Initiate() override;
  void Die() override;
};
