/*
 * Ties each development component type to the name it is registered under; nothing is kept here,
 * as all of it goes into the shared registry.
 */
#include "devtools/Registration.h"

#include "devtools/AnimationTester_Animator.h"
#include "devtools/AnimationTester_Legacy.h"
#include "devtools/Creator.h"
#include "devtools/Spliter.h"
#include "engine/ComponentRegistry.h"

void RegisterDevtoolsComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Creator>("Creator");
  registry.Register<AnimationTester_Animator>("AnimationTester_Animator");
  registry.Register<AnimationTester_Legacy>("AnimationTester_Legacy");
  registry.Register<Spliter>("Spliter");
}
