#pragma once
// The start gate: a breakable wall whose first tap (the tap digging controller finds it on the
// layer "DestroyableDefault" with the tag "DestroyOnTap") releases the characters waiting at the
// start and breaks the wall, whether or not the tap digs any ground. It also records how often
// it was asked to open.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class DestroyableBlock;

class PlayerActivator : public Component {
 public:
  static void Reflect(TypeBuilder<PlayerActivator>& t);

  Handle<DestroyableBlock> destroyableBlock;  // the gate's wall; not owned

  // Opens the gate: every character waiting at the start falls and begins to run; the wall breaks.
  void DestroyThis();

  bool isOpened() const { return _destroyThisCalls > 0; }
  int destroyThisCalls() const { return _destroyThisCalls; }

 protected:
  void Awake() override;

 private:
  void OnTapReached(GameObject* object);
  int _destroyThisCalls = 0;
};
