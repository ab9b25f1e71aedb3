/*
 * Leads from set-up to an end screen through a chain of events: Start subscribes Init to
 * OnInitComplite, Init subscribes OnLevelEnd to the event of that name, and its flag picks the
 * screen.
 */
#include "ui/MenuUI.h"

#include "engine/GameObject.h"
#include "game/GameC.h"

void MenuUI::Reflect(TypeBuilder<MenuUI>& t) {
  t.Field("winUI", &MenuUI::winUI).Field("loseUI", &MenuUI::loseUI);
}

void MenuUI::Awake() {
  if (!_instance) _instance = this;
}

void MenuUI::Start() {
  if (GameC* game = GameC::Instance()) game->OnInitComplite.Add(this, &MenuUI::Init);
}

void MenuUI::Init() {
  if (GameC* game = GameC::Instance()) game->OnLevelEnd.Add(this, &MenuUI::OnLevelEnd);
}

void MenuUI::OnLevelEnd(bool playerWon) {
  // A win with no winUI set opens nothing; it does not fall through to the lose screen.
  if (playerWon) {
    if (WinUI* win = winUI.Get()) win->Show();
  } else if (LoseUI* lose = loseUI.Get()) {
    lose->Show();
  }
}

void MenuUI::OnDestroy() {
  // The controller normally goes with the menu's scene; one that outlives it must not call back.
  if (GameC::IsInitiated()) {
    GameC* game = GameC::Instance();
    game->OnInitComplite.RemoveAll(this);
    game->OnLevelEnd.RemoveAll(this);
  }
}
