#include "ui/TextPill.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

void TextPill::Reflect(TypeBuilder<TextPill>& t) {
  t.Field("label", &TextPill::label)
      .Field("maxWidth", &TextPill::maxWidth)
      .Field("edgeMargin", &TextPill::edgeMargin)
      .Field("padding", &TextPill::padding);
}

void TextPill::LateUpdate() {
  Text* text = label.Get();
  auto* pill = GetComponent<RectTransform>();
  GameObject* parent = gameObject()->parent();
  if (!text || !pill || !parent) return;
  const float parentWidth = CanvasSizeOf(*parent, World::Current().screenSize).x;
  const float width = std::max(1.0f, std::min(maxWidth, parentWidth - 2.0f * edgeMargin) - padding.x);
  if (text->text == _laidOut && width == _laidOutWidth) return;
  Font* font = Font::Get(text->font);
  if (!font) return;
  _laidOut = text->text;
  _laidOutWidth = width;
  TextLayout layout = font->Layout(text->text, text->fontSize, width);
  pill->sizeDelta = Vector2(layout.size.x, layout.size.y) + padding;
  // The label wraps at its own width: inset by the padding, and a hair wider than the widest
  // line so the drawing breaks where this layout did.
  text->wrap = true;
  if (auto* inner = text->GetComponent<RectTransform>()) {
    inner->anchorMin = Vector2(0.0f);
    inner->anchorMax = Vector2(1.0f);
    inner->sizeDelta = Vector2(1.0f, 0.0f) - padding;
  }
}
