/*
 * Computes a rectangle's size and pivot position from its anchors, leaving scale and rotation to
 * the caller. LocalRect and PivotInParent belong together: one gives the extent around the pivot,
 * the other places that pivot.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ComponentRegistry.h"

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
}

UIRect RectTransform::LocalRect(const Vector2& parentSize) const {
  Vector2 size = SizeIn(parentSize);
  return {-pivot * size, (Vector2(1.0f) - pivot) * size};
}

Vector2 RectTransform::PivotInParent(const UIRect& parent) const {
  // The anchored position is measured from the point of the anchor box under the pivot.
  Vector2 anchorLo = parent.min + parent.size() * anchorMin;
  Vector2 anchorHi = parent.min + parent.size() * anchorMax;
  // With anchors 0 and 1 in a parent 800 wide and pivot 0.5, this gives 400 plus the offset.
  return anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
}

// The pivot can stay as it is, since the rectangle covers the parent for any pivot.
void RectTransform::Stretch() {
  anchorMin = Vector2(0.0f);
  anchorMax = Vector2(1.0f);
  sizeDelta = Vector2(0.0f);
  anchoredPosition = Vector2(0.0f);
}
