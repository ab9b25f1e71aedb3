#pragma once
// One piece of a level's tutorial (a tip card, a pointer); the controller hides them all when the
// level starts. TutorialTip is the plain item the levels place.
#include "engine/Component.h"

namespace Nuvora::UI {

class TutorialItem : public Component {
 public:
  // Shows the item: its object becomes active.
  virtual void Play();

 protected:
  TutorialItem() = default;
};

// An item with nothing of its own beyond showing its object.
class TutorialTip : public TutorialItem {
 public:
  static void Reflect(TypeBuilder<TutorialTip>&) {}
};

}  // namespace Nuvora::UI
