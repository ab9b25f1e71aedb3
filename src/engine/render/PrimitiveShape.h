#pragma once
// Gives its object a primitive mesh (Box, Sphere, Capsule, Cylinder or Quad) when it is created,
// so a level file can place simple shapes without mesh data.
#include <string>

#include "engine/Component.h"

template <class T>
class TypeBuilder;

class PrimitiveShape : public Component {
 public:
  static void Reflect(TypeBuilder<PrimitiveShape>& t);
  std::string shape = "Box";
  void Awake() override;
};
