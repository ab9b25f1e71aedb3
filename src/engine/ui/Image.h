#pragma once
// A coloured rectangle, optionally showing a sprite (an image file under the assets folder),
// with rounded corners and a fill: horizontal (a bar) or radial (a clock sweep from the top).
#include <string>

#include "engine/ui/Graphic.h"

class Image : public Graphic {
 public:
  static void Reflect(TypeBuilder<Image>& t);

  enum class FillMethod { None, Horizontal, Radial };

  std::string sprite;  // "" draws the plain colour
  // "none", "horizontal" or "radial".
  std::string fillMethod = "none";
  float fillAmount = 1.0f;
  // Horizontal: 0 fills from the left, 1 from the right. Radial: 0 starts at the top.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float cornerRadius = 0.0f;  // canvas units

  FillMethod Method() const;
  void SetSprite(const std::string& s) { sprite = s; }
};
