#pragma once
// Marks an element that must stay clear of a phone's notch, rounded corners and home bar: it is
// laid out in the part of its parent's rectangle that the screen's safe insets leave
// (World::safeInsets), while its siblings, such as a backdrop, still reach the screen's edges.
// On a canvas's own object it does nothing: the canvas is the whole screen.
#include "engine/Component.h"

template <class T>
class TypeBuilder;

class SafeArea : public Component {
 public:
  static void Reflect(TypeBuilder<SafeArea>&) {}
};
