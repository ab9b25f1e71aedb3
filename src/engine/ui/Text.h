#pragma once
// A text label drawn with a TrueType font (DejaVu Sans Bold unless another file is named).
#include <string>

#include "engine/ui/Graphic.h"

class Text : public Graphic {
 public:
  static void Reflect(TypeBuilder<Text>& t);

  std::string text;
  float fontSize = 32.0f;  // canvas units, the line height of the font
  // UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
  // LowerCenter, LowerRight.
  std::string alignment = "MiddleCenter";
  std::string font = "DejaVuSans-Bold.ttf";
  // Lines longer than the rectangle break at spaces.
  bool wrap = false;

  void SetText(const std::string& t) { text = t; }
  // Alignment as fractions: (0, 1) upper left ... (1, 0) lower right.
  Vector2 AlignmentFractions() const;
};
