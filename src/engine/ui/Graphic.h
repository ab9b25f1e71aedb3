#pragma once
// Base of everything drawn on a canvas (images, text). A graphic with raycastTarget set is what
// pointer events hit; the receiver is the graphic's object or its nearest ancestor that handles
// the event.
#include "engine/Component.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;

class Graphic : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

 protected:
  template <class T>
  static void ReflectGraphic(TypeBuilder<T>& t);
};
