/*
 * Enters VFXManager in the component registry under its class name.
 */
#include "effects/Registration.h"

#include "effects/VFXManager.h"
#include "engine/ComponentRegistry.h"

void RegisterEffectsComponents() {
  ComponentRegistry::Instance().Register<VFXManager>("VFXManager");
}
