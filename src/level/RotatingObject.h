#pragma once
// Spins its object steadily: rotateVector degrees per second about the object's own axes.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"

class RotatingObject : public Component {
 public:
  static void Reflect(TypeBuilder<RotatingObject>& t);
  Vector3 rotateVector{0.0f};

  void Update() override;
};
