#pragma once
// Registers the save store with its scene-file field.
void RegisterSaveComponents();
