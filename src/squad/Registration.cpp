#include "squad/Registration.h"

#include "characters/Registration.h"
#include "engine/ComponentRegistry.h"
#include "squad/CharactersManager.h"
#include "squad/PlayerActivator.h"

void RegisterSquadComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<CharactersManager>("CharactersManager");
  registry.Register<PlayerActivator>("PlayerActivator");
  RegisterCharactersComponents();
}
