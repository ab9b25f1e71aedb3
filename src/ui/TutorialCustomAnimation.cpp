#include "ui/TutorialCustomAnimation.h"

#include "engine/GameObject.h"

void TutorialCustomAnimation::Reflect(TypeBuilder<TutorialCustomAnimation>& t) {
  BehaviourSingleton<TutorialCustomAnimation>::ReflectSingleton(t);
}

void TutorialCustomAnimation::Disable() {
  // IsInitiated neither searches nor logs: a level without a hint is not an error here.
  if (!IsInitiated()) return;
  Instance()->gameObject()->SetActive(false);
}
