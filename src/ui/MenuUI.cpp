/*
 * Routes the game's events to the end screens. Awake claims the World's slot for the first menu,
 * Start subscribes to setup and star counts, and Init, run by the setup event, subscribes to the
 * level's end.
 */
#include "ui/MenuUI.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/GameC.h"

namespace {
// The current World's first menu.
struct FirstMenu {
  Handle<MenuUI> instance;
};
}  // namespace

void MenuUI::Reflect(TypeBuilder<MenuUI>& t) {
  t.Field("winUI", &MenuUI::winUI).Field("loseUI", &MenuUI::loseUI);
}

MenuUI* MenuUI::Instance() { return WorldContext<FirstMenu>().instance.Get(); }

void MenuUI::Awake() {
  Handle<MenuUI>& first = WorldContext<FirstMenu>().instance;
  if (!first) first = this;
}

void MenuUI::Start() {
  if (GameC* game = GameC::Instance()) {
    Listen(game->OnInitComplite, &MenuUI::Init);
    Listen(game->OnStarsCounted, [this](int stars) {
      if (WinUI* win = winUI.Get()) win->SetStarCount(stars);
    });
  }
}

void MenuUI::Init() {
  if (GameC* game = GameC::Instance()) Listen(game->OnLevelEnd, &MenuUI::OnLevelEnd);
}

void MenuUI::OnLevelEnd(bool playerWon) {
  // A win without a win screen opens nothing; it does not fall through to the lose screen.
  if (playerWon) {
    if (WinUI* win = winUI.Get()) win->Show();
  } else if (LoseUI* lose = loseUI.Get()) {
    lose->Show();
  }
}

