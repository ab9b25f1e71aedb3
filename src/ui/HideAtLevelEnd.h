#pragma once
// Takes its object away when the level ends (the hint line, say), so the win and lose screens
// stand alone.
#include "engine/ComponentRegistry.h"

class HideAtLevelEnd : public Component {
 public:
  static void Reflect(TypeBuilder<HideAtLevelEnd>&) {}

 protected:
  void Start() override;
};
