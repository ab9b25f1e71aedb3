#include "ui/Registration.h"

#include "engine/ComponentRegistry.h"
#include "ui/CharacterHealthWidget.h"
#include "ui/EmojiManager.h"
#include "ui/EmojiWidget.h"
#include "ui/FightUI.h"
#include "ui/ProgressBar.h"
#include "ui/StageProgress.h"
#include "ui/TutorialController.h"
#include "ui/TutorialCustomAnimation.h"

void RegisterGameUIComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<TutorialCustomAnimation>("TutorialCustomAnimation");
  registry.Register<FightUI>("FightUI");
  registry.Register<CharacterHealthWidget>("CharacterHealthWidget");
  registry.Register<EmojiManager>("EmojiManager");
  registry.Register<EmojiWidget>("EmojiWidget");
  registry.Register<Nuvora::UI::TutorialController>("TutorialController");
  registry.Register<Nuvora::UI::TutorialTip>("TutorialTip");
  registry.Register<Nuvora::UI::ProgressBar>("ProgressBar");
  registry.Register<StageProgress>("StageProgress");
}
