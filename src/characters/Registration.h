#pragma once
// Registers the character components with their scene-file fields.
void RegisterCharactersComponents();
