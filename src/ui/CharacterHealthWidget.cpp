#include "ui/CharacterHealthWidget.h"

#include "core/Extensions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

void CharacterHealthWidget::Reflect(TypeBuilder<CharacterHealthWidget>& t) {
  t.Field("main", &CharacterHealthWidget::main)
      .Field("blink", &CharacterHealthWidget::blink)
      .Field("dead", &CharacterHealthWidget::dead)
      .Field("blinkTime", &CharacterHealthWidget::blinkTime)
      .Field("colorBlinkMax", &CharacterHealthWidget::colorBlinkMax);
}

void CharacterHealthWidget::Start() {
  // A widget without its pictures still binds and listens; it just has less to show.
  const char* missing = !main ? "main" : !blink ? "blink" : !dead ? "dead" : nullptr;
  if (missing) Debug::LogWarning("CharacterHealthWidget on \"" + gameObject()->name + "\": " + missing + " is not set");
}

void CharacterHealthWidget::Initiate(CharacterBase* characterBase) {
  StopListening();
  _characterBase = characterBase;
  if (!characterBase) return;
  _healthChanged = characterBase->HealthChanged.Connect(this, &CharacterHealthWidget::OnHealthChanged);
}

void CharacterHealthWidget::StopListening() { _healthChanged.Disconnect(); }

void CharacterHealthWidget::OnDisable() { StopListening(); }

void CharacterHealthWidget::OnHealthChanged() {
  CharacterBase* character = _characterBase.Get();
  if (!character) return;
  if (character->Health() <= 0) {
    // A flash already running is left to finish.
    if (dead) dead->gameObject()->SetActive(true);
    if (main) main->color = Extensions::WithAlpha(main->color, 0.5f);
    return;
  }
  StopCoroutine(_blinkRoutineHandle);
  // Bound before its HUD opened: nothing on screen to flash yet.
  if (!gameObject()->activeInHierarchy()) return;
  _blinkRoutineHandle = StartCoroutine(BlinkRoutine());
}

Routine CharacterHealthWidget::BlinkRoutine() {
  const Color peak = colorBlinkMax;
  const Color clear = Extensions::WithAlpha(peak, 0.0f);
  const float time = blinkTime;
  for (float t = 0.0f; t < time; t += Time::deltaTime()) {
    if (blink) blink->color = glm::mix(clear, peak, t / time);
    co_await NextFrame{};
  }
  for (float t = 0.0f; t < time; t += Time::deltaTime()) {
    if (blink) blink->color = glm::mix(peak, clear, t / time);
    co_await NextFrame{};
  }
  if (blink) blink->color = clear;
  _blinkRoutineHandle = {};
}
