#pragma once
// The tutorial hint (a hand and a growing line) shown until the player first presses. The hint
// loop itself is not built yet; Disable() already switches the hint off for good.
#include "core/BehaviourSingleton.h"
#include "engine/ComponentRegistry.h"

class TutorialCustomAnimation : public BehaviourSingleton<TutorialCustomAnimation> {
 public:
  static void Reflect(TypeBuilder<TutorialCustomAnimation>& t);

  // Makes the hint's object inactive, which ends its loop; nothing when the level has no hint.
  static void Disable();
};
