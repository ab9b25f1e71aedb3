#pragma once
// A marker for a hole that exists from the start of a level: its sphere's world position and
// radius (times the marker's world x scale) are punched once the level has started, without
// effects, and the marker's object then goes away.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/physics/SphereCollider.h"

class StartHallPoint : public Component {
 public:
  static void Reflect(TypeBuilder<StartHallPoint>& t);

  Handle<SphereCollider> sphereCollider;

  void Start() override;
};
