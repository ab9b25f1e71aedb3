#pragma once
// Registers the physics components (bodies, colliders and joints) with their scene-file fields.
void RegisterPhysicsComponents();
