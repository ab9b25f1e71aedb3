#pragma once
// A level's tutorial: its items are hidden when the level starts, and when the level ends, won or
// lost, the tutorial's number is added to the saved list of passed tutorials unless it is there.
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "game/GameC.h"
#include "ui/TutorialItem.h"

namespace Nuvora::UI {

class TutorialController : public Component {
 public:
  static void Reflect(TypeBuilder<TutorialController>& t);

  std::vector<Handle<TutorialItem>> tutorialItems;  // set per scene
  int currentTutorialNumber = 0;                    // recorded as passed; the level may set it

  // The level started: drops its registration; it shows no item.
  void ShowTutorial(int levelNumber);
  // The level ended: drops its registration, adds currentTutorialNumber to the passed list, saves.
  void Pass(bool playerWin);

 protected:
  void Start() override;

 private:
  Connection _onLevelStart;  // to GameC's OnLevelStart, dropped once heard
  Connection _onLevelEnd;    // to its OnLevelEnd, dropped once heard
};

}  // namespace Nuvora::UI
