#pragma once
// Registers the physics components (bodies and colliders) with their scene-file fields.
void RegisterPhysicsComponents();
