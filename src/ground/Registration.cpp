/*
 * Ties five component classes to their names in the one shared ComponentRegistry; the strings
 * repeat the class names exactly, and a single call registers the whole set.
 */
#include "ground/Registration.h"

#include "engine/ComponentRegistry.h"
#include "ground/Ground.h"
#include "ground/StartHallPoint.h"
#include "ground/TapHallManager.h"
#include "ground/TempMeshDivider.h"
#include "ground/TempPlane.h"

void RegisterGroundComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<Ground>("Ground");
  registry.Register<TapHallManager>("TapHallManager");
  registry.Register<StartHallPoint>("StartHallPoint");
  registry.Register<TempPlane>("TempPlane");
  registry.Register<TempMeshDivider>("TempMeshDivider");
}
