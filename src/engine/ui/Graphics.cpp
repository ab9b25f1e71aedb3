/*
 * Lists the serialized fields of Image and Text and translates their string settings into values
 * that drawing code can use. Both Reflect methods add the shared Graphic fields first through
 * ReflectGraphic, whose template body lives here, so another Graphic subclass can use it only from
 * this file.
 */
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

template <class T>
void Graphic::ReflectGraphic(TypeBuilder<T>& t) {
  // Members of the base, seen as members of T so the builder takes them.
  Color T::*color = &T::color;
  bool T::*raycastTarget = &T::raycastTarget;
  t.Field("color", color).Field("raycastTarget", raycastTarget);
}

void Image::Reflect(TypeBuilder<Image>& t) {
  ReflectGraphic(t);
  t.Field("sprite", &Image::sprite)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("cornerRadius", &Image::cornerRadius);
}

// Matching is exact and case-sensitive; an unknown name counts as None.
Image::FillMethod Image::Method() const {
  if (fillMethod == "horizontal") return FillMethod::Horizontal;
  if (fillMethod == "radial") return FillMethod::Radial;
  return FillMethod::None;
}

void Text::Reflect(TypeBuilder<Text>& t) {
  ReflectGraphic(t);
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Field("wrap", &Text::wrap);
}

// The prefix sets y and the suffix x independently: "UpperRight" gives (1, 1), while
// "MiddleCenter" matches nothing and keeps (0.5, 0.5).
Vector2 Text::AlignmentFractions() const {
  Vector2 f{0.5f, 0.5f};
  if (alignment.starts_with("Upper")) f.y = 1.0f;
  else if (alignment.starts_with("Lower")) f.y = 0.0f;
  if (alignment.ends_with("Left")) f.x = 0.0f;
  else if (alignment.ends_with("Right")) f.x = 1.0f;
  return f;
}
