#include "ui/Registration.h"

#include "engine/ComponentRegistry.h"
#include "ui/CharacterHealthWidget.h"
#include "ui/FightUI.h"
#include "ui/TutorialCustomAnimation.h"

void RegisterGameUIComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<TutorialCustomAnimation>("TutorialCustomAnimation");
  registry.Register<FightUI>("FightUI");
  registry.Register<CharacterHealthWidget>("CharacterHealthWidget");
}
