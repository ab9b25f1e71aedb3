#include "effects/Registration.h"

#include "effects/VFXManager.h"
#include "engine/ComponentRegistry.h"
#include "game/Registration.h"

void RegisterEffectsComponents() {
  ComponentRegistry::Instance().Register<VFXManager>("VFXManager");
  // The dust of dug ground follows the theme the game controller holds.
  RegisterGameComponents();
}
