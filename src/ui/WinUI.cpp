/*
 * Runs the win screen as a timed sequence: Show opens it and leaves the stars to StarsRoutine, and
 * Hide moves the game on. SetStarCount has to come before a slot's animation starts for that slot
 * to count as earned.
 */
#include "ui/WinUI.h"

#include <cassert>

#include "engine/Routine.h"
#include "game/GameC.h"

void WinUI::Reflect(TypeBuilder<WinUI>& t) {
  ReflectScreen(t);
  t.Field("effects", &WinUI::effects)
      .Field("starAnimations", &WinUI::starAnimations)
      .Field("waitBeforeStars", &WinUI::waitBeforeStars)
      .Field("waitDelayStars", &WinUI::waitDelayStars)
      .Field("nextLabel", &WinUI::nextLabel)
      .Check([](const WinUI& w) {
        return w.starAnimations.size() >= 3 ? "" : "starAnimations holds fewer than the 3 slots the screen animates";
      });
}

void WinUI::SetStarCount(int count) {
  assert(count >= 0 && static_cast<size_t>(count) <= starAnimations.size());
  // Repeats the assert's upper bound because NDEBUG builds drop the assert: a count of 4 with 3
  // slots then marks 3.
  for (int i = 0; i < count && static_cast<size_t>(i) < starAnimations.size(); ++i)
    if (StarAnimation* slot = starAnimations[static_cast<size_t>(i)].Get()) slot->SetActive();
}

void WinUI::Show() {
  CanvasGroupUI::Show();
  const CustomLevelPlay& custom = WorldContext<CustomLevelPlay>();
  if (Text* label = nextLabel.Get(); label && custom.active && !custom.nextLabel.empty()) label->SetText(custom.nextLabel);
  for (auto& effect : effects)
    if (ParticleSystem* p = effect.Get()) p->Play();
  StartCoroutine(StarsRoutine());
}

Routine WinUI::StarsRoutine() {
  co_await WaitForSeconds{waitBeforeStars};
  for (size_t i = 0; i < 3; ++i) {
    // With the default waits the stars start about 0.3, 0.6 and 0.9 seconds after opening. An
    // empty slot still takes its turn, so later stars keep their times.
    if (i > 0) co_await WaitForSeconds{waitDelayStars};
    if (i < starAnimations.size())
      if (StarAnimation* slot = starAnimations[i].Get()) slot->StartAnimation();
  }
}

void WinUI::Hide() {
  CanvasGroupUI::Hide();
  if (GameC* game = GameC::Instance()) game->NextLevel();
}
