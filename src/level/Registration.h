#pragma once
// Registers the level elements with their scene-file fields.
void RegisterLevelComponents();
