#pragma once
// Scene singletons a level may do without (a test level has no camera rig, no fight HUD, no game
// controller): found without the error line a missing singleton's Instance writes.
#include "engine/World.h"

// The scene's T, or null when the level has none.
template <class T>
T* OptionalManager() {
  if (T::IsInitiated()) return T::Instance();
  return World::Current().FindObjectOfType<T>();
}
