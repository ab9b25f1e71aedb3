#pragma once
// Registers the game's user-interface components with their scene-file fields.
void RegisterGameUIComponents();
