#include "ui/TutorialController.h"

#include <algorithm>

#include "core/OptionalManager.h"
#include "engine/GameObject.h"
#include "game/GameC.h"
#include "save/SaveLoadSystem.h"

namespace Nuvora::UI {

void TutorialItem::Play() { gameObject()->SetActive(true); }

void TutorialController::Reflect(TypeBuilder<TutorialController>& t) {
  t.Field("tutorialItems", &TutorialController::tutorialItems)
      .Field("currentTutorialNumber", &TutorialController::currentTutorialNumber);
}

void TutorialController::Start() {
  // A level without a game controller has no start or end to hear.
  if (GameC* game = OptionalManager<GameC>()) {
    game->OnLevelStart.Add(this, &TutorialController::ShowTutorial);
    game->OnLevelEnd.Add(this, &TutorialController::Pass);
    _game = game;
    _onLevelStart = _onLevelEnd = true;
  }
  for (auto& item : tutorialItems)
    if (TutorialItem* i = item.Get()) i->gameObject()->SetActive(false);
}

void TutorialController::Unregister(bool levelStart, bool levelEnd) {
  GameC* game = _game.Get();
  if (levelStart && _onLevelStart) {
    if (game) game->OnLevelStart.Remove(this, &TutorialController::ShowTutorial);
    _onLevelStart = false;
  }
  if (levelEnd && _onLevelEnd) {
    if (game) game->OnLevelEnd.Remove(this, &TutorialController::Pass);
    _onLevelEnd = false;
  }
}

// Destroyed before the game controller (a scene torn down, a test): its events must not keep a
// handler into freed memory.
TutorialController::~TutorialController() { Unregister(true, true); }

void TutorialController::ShowTutorial(int) { Unregister(true, false); }

void TutorialController::Pass(bool) {
  Unregister(false, true);
  // Recorded once: a list that grew with every play would one day be longer than the save's
  // reader takes, and the settings would go with it.
  std::vector<int>& passed = SLS::Data().TutorialData.Passed.MutableValue();
  if (std::find(passed.begin(), passed.end(), currentTutorialNumber) != passed.end()) return;
  // In place: the list is not "changed", so the write is asked for here.
  passed.push_back(currentTutorialNumber);
  SLS::Save();
}

}  // namespace Nuvora::UI
