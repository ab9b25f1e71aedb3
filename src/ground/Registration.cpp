/*
 * Maps component names to their C++ types in the shared registry, then runs the level, squad,
 * effects and UI registrations, so one call covers them too.
 */
#include "ground/Registration.h"

#include "effects/Registration.h"
#include "engine/ComponentRegistry.h"
#include "ground/Ground.h"
#include "ground/StartHallPoint.h"
#include "ground/TapHallManager.h"
#include "ground/TempMeshDivider.h"
#include "ground/TempPlane.h"
#include "level/Registration.h"
#include "squad/Registration.h"
#include "ui/Registration.h"

void RegisterGroundComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  // The name is a literal of its own, so renaming the class does not change it.
  registry.Register<Ground>("Ground");
  registry.Register<TapHallManager>("TapHallManager");
  registry.Register<StartHallPoint>("StartHallPoint");
  registry.Register<TempPlane>("TempPlane");
  registry.Register<TempMeshDivider>("TempMeshDivider");
  // What a tap reaches lives in the folders the ground builds on.
  RegisterLevelComponents();
  RegisterSquadComponents();
  RegisterEffectsComponents();
  RegisterGameUIComponents();
}
