#pragma once
// Registers the animation components with their scene-file fields.
void RegisterAnimationComponents();
