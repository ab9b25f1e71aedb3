#pragma once
// A pill behind a line of text that grows to hold it: the text wraps at the widest the pill may
// be (its parent's width less a margin each side, at most maxWidth) and the pill takes the
// wrapped lines' size plus its padding, so no word ever runs past its edge.
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/ui/Text.h"

class TextPill : public Component {
 public:
  static void Reflect(TypeBuilder<TextPill>& t);

  Handle<Text> label;            // set per scene; a child stretched over the pill
  float maxWidth = 640.0f;       // canvas units
  float edgeMargin = 24.0f;      // kept free from the parent's sides
  Vector2 padding{48.0f, 20.0f};  // the pill's size beyond the text's

 protected:
  void LateUpdate() override;

 private:
  std::string _laidOut;  // the text and width last fitted, to skip unchanged frames
  float _laidOutWidth = -1.0f;
};
