#include "level/Registration.h"

#include "engine/ComponentRegistry.h"
#include "level/Bonus.h"
#include "level/ForceConstantZone.h"
#include "level/PlayerRescueZone.h"
#include "level/RunlessZone.h"
#include "level/Teleport.h"
#include "level/Trampoline.h"
#include "level/TriggerDetector.h"

void RegisterLevelComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<TriggerDetector>("TriggerDetector");
  registry.Register<Bonus>("Bonus");
  registry.Register<ForceConstantZone>("ForceConstantZone");
  registry.Register<RunlessZone>("RunlessZone");
  registry.Register<Trampoline>("Trampoline");
  registry.Register<Teleport>("Teleport");
  registry.Register<PlayerRescueZone>("PlayerRescueZone");
}
