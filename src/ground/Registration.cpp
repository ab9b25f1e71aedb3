#include "ground/Registration.h"

#include "effects/VFXManager.h"
#include "engine/ComponentRegistry.h"
#include "ground/Ground.h"
#include "ground/StartHallPoint.h"
#include "ground/TapHallManager.h"
#include "ground/TempMeshDivider.h"
#include "ground/TempPlane.h"
#include "level/Bonus.h"
#include "level/PlayerActivator.h"
#include "ui/TutorialCustomAnimation.h"

void RegisterGroundComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<Ground>("Ground");
  registry.Register<TapHallManager>("TapHallManager");
  registry.Register<StartHallPoint>("StartHallPoint");
  registry.Register<TempPlane>("TempPlane");
  registry.Register<TempMeshDivider>("TempMeshDivider");
  // What a tap reaches lives in other folders; registering again there is a no-op.
  registry.Register<Bonus>("Bonus");
  registry.Register<PlayerActivator>("PlayerActivator");
  registry.Register<VFXManager>("VFXManager");
  registry.Register<TutorialCustomAnimation>("TutorialCustomAnimation");
}
