#pragma once
// Registers the game-flow components with their scene-file fields.
void RegisterGameComponents();
