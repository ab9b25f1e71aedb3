/*
 * Adds a per-World death event to the shared character; Die runs the base death first, so
 * listeners find the enemy already Dead.
 */
#include "characters/EnemyCharacter.h"

#include "engine/World.h"

namespace {
struct EnemyAnnouncements {
  Event<EnemyCharacter*> death;
};
}  // namespace

Event<EnemyCharacter*>& EnemyCharacter::DeathAction() { return WorldContext<EnemyAnnouncements>().death; }

void EnemyCharacter::Reflect(TypeBuilder<EnemyCharacter>& t) { ReflectCharacter(t); }

void EnemyCharacter::Initiate() { CharacterBase::Initiate(); }

void EnemyCharacter::Die() {
  CharacterBase::Die();
  DeathAction().Invoke(this);
}
