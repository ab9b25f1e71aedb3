#pragma once
// Registers the ground components (and the tap targets the dig controller reaches) for scene files.
void RegisterGroundComponents();
