#include "level/Registration.h"

#include "engine/ComponentRegistry.h"
#include "level/Bonus.h"
#include "level/TriggerDetector.h"

void RegisterLevelComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<TriggerDetector>("TriggerDetector");
  registry.Register<Bonus>("Bonus");
}
