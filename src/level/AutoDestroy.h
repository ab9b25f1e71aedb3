#pragma once
// Removes its object `sec` seconds after the object becomes active (each time it does; the
// earliest removal wins, as a removal once asked for is not taken back).
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class AutoDestroy : public Component {
 public:
  static void Reflect(TypeBuilder<AutoDestroy>& t);
  float sec = 1;

  void OnEnable() override;
};
