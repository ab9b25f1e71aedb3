/*
 * Enters the character component types in the shared registry. The name is a separate string
 * argument, so renaming a class in C++ leaves its registered name unchanged.
 */
#include "characters/Registration.h"

#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "characters/RagdollController.h"
#include "characters/Stair.h"
#include "engine/ComponentRegistry.h"

void RegisterCharactersComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<RagdollController>("RagdollController");
  registry.Register<PlayerCharacter>("PlayerCharacter");
  registry.Register<EnemyCharacter>("EnemyCharacter");
  registry.Register<Stair>("Stair");
}
