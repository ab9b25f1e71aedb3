#include "level/Registration.h"

#include "engine/ComponentRegistry.h"
#include "level/Bonus.h"
#include "level/DeathGround.h"
#include "level/Laser.h"
#include "level/TrapBase.h"
#include "level/TriggerDetector.h"
#include "level/WaterSurface.h"

void RegisterLevelComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<TriggerDetector>("TriggerDetector");
  registry.Register<Bonus>("Bonus");
  registry.Register<DeathGround>("DeathGround");
  registry.Register<Laser>("Laser");
  registry.Register<TrapBase>("TrapBase");
  registry.Register<WaterSurface>("WaterSurface");
}
