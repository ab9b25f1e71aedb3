#pragma once
// One-liners used all over the game code: pick a random element, switch objects on or off,
// swap a colour's alpha, take the absolute value of each component.
#include <cassert>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"

class Component;
class GameObject;

namespace Extensions {
// An element at a uniformly drawn index (shared random generator); the empty value for an empty list.
template <class T>
T GetRandom(const std::vector<T>& list) {
  if (list.empty()) return T{};
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}
// Makes the object active.
void SetActive(GameObject* object);
// Makes the component's object inactive.
void SetInactive(Component* component);
// The same colour with another alpha.
Color WithAlpha(const Color& color, float alpha);
// The absolute value of each component.
Vector3 Abs(const Vector3& vector);
}  // namespace Extensions
