/*
 * Fills the component registry with the level's component types, each under a string name.
 * RegisterLevelComponents is one flat run of calls on the shared registry, and none of them uses
 * the result of another.
 */
#include "level/Registration.h"

#include "engine/ComponentRegistry.h"
#include "level/AutoDestroy.h"
#include "level/Bomb.h"
#include "level/Bonus.h"
#include "level/CoinCollector.h"
#include "level/CoinMove.h"
#include "level/DeathGround.h"
#include "level/DestroyableBlock.h"
#include "level/DestroyableBox.h"
#include "level/Laser.h"
#include "level/ForceConstantZone.h"
#include "level/ObjectRotateControl.h"
#include "level/PlayerRescueZone.h"
#include "level/RotatingObject.h"
#include "level/TrapBase.h"
#include "level/RunlessZone.h"
#include "level/TapHint.h"
#include "level/Teleport.h"
#include "level/Trampoline.h"
#include "level/WaterSurface.h"

void RegisterLevelComponents() {
  // Taken by reference so that the entries go into the shared registry; plain auto would ask for a
  // copy of it.
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Bonus>("Bonus");
  registry.Register<DeathGround>("DeathGround");
  registry.Register<Laser>("Laser");
  // The base type adds no fields in Reflect and its collision handler is empty, so an object that
  // carries it under this name does not react to a touch.
  registry.Register<TrapBase>("TrapBase");
  registry.Register<WaterSurface>("WaterSurface");
  registry.Register<ForceConstantZone>("ForceConstantZone");
  registry.Register<RunlessZone>("RunlessZone");
  registry.Register<Trampoline>("Trampoline");
  registry.Register<Teleport>("Teleport");
  registry.Register<PlayerRescueZone>("PlayerRescueZone");
  registry.Register<Bomb>("Bomb");
  registry.Register<DestroyableBlock>("DestroyableBlock");
  registry.Register<DestroyableBox>("DestroyableBox");
  registry.Register<CoinMove>("CoinMove");
  registry.Register<CoinCollector>("CoinCollector");
  registry.Register<AutoDestroy>("AutoDestroy");
  registry.Register<RotatingObject>("RotatingObject");
  registry.Register<TapHint>("TapHint");
  registry.Register<ObjectRotateControl>("ObjectRotateControl");
}
