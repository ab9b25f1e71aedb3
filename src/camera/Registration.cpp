/*
 * Enters the camera rig, zone and mini-scene components in the shared registry, each under its own
 * class name.
 */
#include "camera/Registration.h"

#include "camera/CameraController.h"
#include "engine/ComponentRegistry.h"

#include "camera/CameraZone.h"
#include "camera/MiniSceneHelper.h"

void RegisterCameraComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<CameraController>("CameraController");
  registry.Register<CameraZone>("CameraZone");
  registry.Register<MiniSceneHelper>("MiniSceneHelper");
}
