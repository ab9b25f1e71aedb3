#pragma once
// The rectangle of a user-interface element inside its parent's rectangle: anchors (fractions of
// the parent), the pivot, the anchored position and the size delta. Scale and rotation are the
// object's own Transform (local scale, local rotation about z).
#include "engine/Component.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;

// An axis-aligned rectangle.
struct UIRect {
  Vector2 min{0.0f};
  Vector2 max{0.0f};
  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  bool Contains(const Vector2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
 public:
  static void Reflect(TypeBuilder<RectTransform>& t);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector2 pivot{0.5f, 0.5f};

  // The rectangle's size inside a parent rectangle of `parentSize`.
  Vector2 SizeIn(const Vector2& parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }
  // The rectangle in its own space (the pivot at the origin), inside a parent of `parentSize`.
  UIRect LocalRect(const Vector2& parentSize) const;
  // Where the pivot sits in the parent's space, for a parent rectangle `parent`.
  Vector2 PivotInParent(const UIRect& parent) const;

  // Stretches over the whole parent (anchors 0..1, no size delta).
  void Stretch();
};
