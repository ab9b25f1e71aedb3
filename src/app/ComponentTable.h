#pragma once
// Every component type the game knows, registered layer by layer (engine first, the app's own
// last). Scene files name these types; a type left out here fails every level that uses it
// with "unknown component type".

// Registers every component type; calling it again changes nothing.
void RegisterAllComponents();
