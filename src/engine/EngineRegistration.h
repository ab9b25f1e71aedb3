#pragma once
// Registers the components of the engine layer itself (src/engine/) for scene files. Physics,
// rendering and the interface register theirs in their own folders' functions.
void RegisterEngineComponents();
