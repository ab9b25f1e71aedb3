#pragma once
// Takes its pictures and texts off the screen when the level ends (the hint line, say), so the
// win and lose screens stand alone. It switches the graphics off rather than the object, which
// leaves the scene's objects as they were for everything that reads them.
#include "engine/ComponentRegistry.h"

class HideAtLevelEnd : public Component {
 public:
  static void Reflect(TypeBuilder<HideAtLevelEnd>&) {}

 protected:
  void Start() override;

 private:
  void Hide();
};
