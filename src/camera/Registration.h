#pragma once
// Registers the camera components with their scene-file fields.
void RegisterCameraComponents();
