/*
 * Ties closing the lose screen to a level restart through GameC.
 */
#include "ui/LoseUI.h"

#include "game/GameC.h"

void LoseUI::Reflect(TypeBuilder<LoseUI>& t) { ReflectScreen(t); }

void LoseUI::Hide() {
  CanvasGroupUI::Hide();
  if (GameC* game = GameC::Instance()) game->RestartLevel();
}
