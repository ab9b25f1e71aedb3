#pragma once
// The start gate: the first tap whose dig sphere reaches it releases the characters waiting at
// the start and breaks its wall. The characters manager and the breakable wall are not built
// yet; for now the gate records that it was opened and how often it was asked to.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class PlayerActivator : public Component {
 public:
  static void Reflect(TypeBuilder<PlayerActivator>& t);

  // Opens the gate.
  void DestroyThis();

  bool isOpened() const { return _destroyThisCalls > 0; }
  int destroyThisCalls() const { return _destroyThisCalls; }

 private:
  int _destroyThisCalls = 0;
};
