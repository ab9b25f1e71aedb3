#pragma once
// Marks a piece of the HUD that sits along the top or the bottom edge of the screen (the level
// label, the pause button, the coins, the hint line, the fight's health bar). While it shows,
// an upright screen's camera keeps what the player must see out from under it.
#include "engine/ComponentRegistry.h"

class HudBand : public Component {
 public:
  static void Reflect(TypeBuilder<HudBand>& t);

  bool atTop = true;  // false: along the bottom edge

 protected:
  void OnEnable() override;
};
