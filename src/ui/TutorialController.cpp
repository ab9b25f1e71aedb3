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
    _onLevelStart = game->OnLevelStart.Connect(this, &TutorialController::ShowTutorial);
    _onLevelEnd = game->OnLevelEnd.Connect(this, &TutorialController::Pass);
  }
  for (auto& item : tutorialItems)
    if (TutorialItem* i = item.Get()) i->gameObject()->SetActive(false);
}

void TutorialController::ShowTutorial(int) { _onLevelStart.Disconnect(); }

void TutorialController::Pass(bool) {
  _onLevelEnd.Disconnect();
  // Recorded once: a list that grew with every play would one day be longer than the save's
  // reader takes, and the settings would go with it.
  std::vector<int>& passed = SLS::Data().TutorialData.Passed.MutableValue();
  if (std::find(passed.begin(), passed.end(), currentTutorialNumber) != passed.end()) return;
  // In place: the list is not "changed", so the write is asked for here.
  passed.push_back(currentTutorialNumber);
  SLS::Save();
}

}  // namespace Nuvora::UI
