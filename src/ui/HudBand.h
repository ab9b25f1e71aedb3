#pragma once
// Marks a piece of the HUD that sits along the top or the bottom edge of the screen (the level
// label, the pause button, the coins, the hint line, the fight's health bar). While it shows,
// an upright screen's camera keeps what the player must see out from under it.
#include "engine/ComponentRegistry.h"

class HudBand : public Component {
 public:
  static void Reflect(TypeBuilder<HudBand>& t);

  bool atTop = true;  // false: along the bottom edge

  // How high, in pixels from the screen's bottom, the showing bands along the bottom edge reach
  // on a screen of `screen` pixels (the hint line as wrapped, inside the safe area); 0 for none.
  static float BottomBandsTop(const Vector2& screen);

 protected:
  void OnEnable() override;
};
