#pragma once
// Registers the effect components with their scene-file fields.
void RegisterEffectsComponents();
