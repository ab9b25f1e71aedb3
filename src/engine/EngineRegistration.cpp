/*
 * Ties the scene-file names to their component types; repeated calls change nothing.
 */
#include "engine/EngineRegistration.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/MeshFilter.h"

void RegisterEngineComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<MeshFilter>("MeshFilter");
  registry.Register<Camera>("Camera");
}
