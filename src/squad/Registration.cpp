/*
 * Enters the squad's component types in the shared registry, each under the string passed beside
 * it; a new squad component needs its own line here.
 */
#include "squad/Registration.h"

#include "engine/ComponentRegistry.h"
#include "squad/CharactersManager.h"
#include "squad/FightZone.h"
#include "squad/FinishController.h"
#include "squad/Helicopter.h"
#include "squad/PlayerActivator.h"

void RegisterSquadComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<CharactersManager>("CharactersManager");
  registry.Register<PlayerActivator>("PlayerActivator");
  registry.Register<FightZone>("FightZone");
  registry.Register<Helicopter>("Helicopter");
  registry.Register<FinishController>("FinishController");
}
