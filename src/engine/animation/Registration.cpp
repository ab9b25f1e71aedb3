/*
 * Registers the two animation component types with the shared registry under their string names.
 */
#include "engine/animation/Registration.h"

#include "engine/ComponentRegistry.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

void RegisterAnimationComponents() {
  ComponentRegistry::Instance().Register<Animator>("Animator");
  ComponentRegistry::Instance().Register<Animation>("Animation");
}
