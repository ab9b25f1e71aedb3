#include "characters/Registration.h"

#include "characters/RagdollController.h"
#include "engine/ComponentRegistry.h"
#include "engine/animation/Registration.h"
#include "engine/physics/Registration.h"

void RegisterCharactersComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<RagdollController>("RagdollController");
  // A character's bodies, colliders, joints and Animator come from the folders below.
  RegisterPhysicsComponents();
  RegisterAnimationComponents();
}
