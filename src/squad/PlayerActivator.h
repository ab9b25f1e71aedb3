#pragma once
// The start gate: the first tap whose dig sphere reaches it releases the characters waiting at
// the start. The breakable wall is not built yet; the gate also records how often it was asked
// to open.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class PlayerActivator : public Component {
 public:
  static void Reflect(TypeBuilder<PlayerActivator>& t);

  // Opens the gate: every character waiting at the start falls and begins to run.
  void DestroyThis();

  bool isOpened() const { return _destroyThisCalls > 0; }
  int destroyThisCalls() const { return _destroyThisCalls; }

 private:
  int _destroyThisCalls = 0;
};
