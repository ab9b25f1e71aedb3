#include "ui/Registration.h"

#include "engine/ComponentRegistry.h"
#include "ui/TutorialCustomAnimation.h"

void RegisterGameUIComponents() {
  ComponentRegistry::Instance().Register<TutorialCustomAnimation>("TutorialCustomAnimation");
}
