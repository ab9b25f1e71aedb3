/*
 * Shares the base's scene fields and announces a death after the base handled it.
 */
#include "characters/EnemyCharacter.h"

void EnemyCharacter::Reflect(TypeBuilder<EnemyCharacter>& t) { ReflectCharacter(t); }

void EnemyCharacter::Initiate() { CharacterBase::Initiate(); }

void EnemyCharacter::Die() {
  CharacterBase::Die();
  DeathAction.Invoke(this);
}
