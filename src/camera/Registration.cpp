#include "camera/Registration.h"

#include "camera/CameraController.h"
#include "engine/ComponentRegistry.h"

void RegisterCameraComponents() { ComponentRegistry::Instance().Register<CameraController>("CameraController"); }
