/*
 * Registers the pointer input and contact relay components under the strings given here.
 */
#include "core/Registration.h"

#include "core/InputSystem.h"
#include "core/TriggerDetector.h"
#include "engine/ComponentRegistry.h"

void RegisterCoreComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<InputSystem>("InputSystem");
  registry.Register<TriggerDetector>("TriggerDetector");
}
