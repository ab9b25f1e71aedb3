/*
 * Enters the character types in the shared component registry, then calls the physics, animation,
 * render and level registrations, so one call covers what a character is built from.
 */
#include "characters/Registration.h"

#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "characters/RagdollController.h"
#include "characters/Stair.h"
#include "engine/ComponentRegistry.h"
#include "engine/animation/Registration.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "level/Registration.h"

void RegisterCharactersComponents() {
  auto& registry = ComponentRegistry::Instance();
  // The string is the name a type is registered under; renaming the class does not change it.
  registry.Register<RagdollController>("RagdollController");
  registry.Register<PlayerCharacter>("PlayerCharacter");
  registry.Register<EnemyCharacter>("EnemyCharacter");
  registry.Register<Stair>("Stair");
  // A character's bodies, colliders, joints, Animator, meshes and trigger detectors come from
  // the folders below.
  RegisterPhysicsComponents();
  RegisterAnimationComponents();
  RegisterRenderComponents();
  RegisterLevelComponents();
}
