#pragma once
// The lose screen: closing it reloads the level at once.
#include "ui/CanvasGroupUI.h"

class LoseUI : public CanvasGroupUI {
 public:
  static void Reflect(TypeBuilder<LoseUI>& t);
  // Fades out and reloads this level in the same frame.
  void Hide() override;
};
