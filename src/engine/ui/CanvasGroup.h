#pragma once
// One alpha (and touchability) for a whole subtree: a screen that fades in and out as a unit.
// Nested groups multiply their alphas.
#include "engine/Component.h"

template <class T>
class TypeBuilder;

class CanvasGroup : public Component {
 public:
  static void Reflect(TypeBuilder<CanvasGroup>& t);
  float alpha = 1.0f;
  bool interactable = true;
  // False: pointer events pass through this subtree to what is beneath.
  bool blocksRaycasts = true;
};
