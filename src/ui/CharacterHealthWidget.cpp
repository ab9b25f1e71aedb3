/*
 * Turns one character's health notifications into a flash or a dead mark. Initiate binds and sets
 * the starting look, and OnHealthChanged then picks between BlinkRoutine and ShowDead. Update
 * polls as well, catching deaths that bring no health change. ShowDead and ShowAlive act only on a
 * change of _showsDead.
 */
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
  // Comes before the null check so that Initiate(nullptr) also drops the previous character.
  StopListening();
  _characterBase = characterBase;
  _bound = characterBase != nullptr;
  if (!characterBase) return;
  _healthChanged = characterBase->HealthChanged.Connect(this, &CharacterHealthWidget::OnHealthChanged);
  if (characterBase->IsDead() || characterBase->Health() <= 0)
    ShowDead();
  else
    ShowAlive();
}

void CharacterHealthWidget::Update() {
  // _bound tells a widget that never had a character from one whose character was destroyed; the
  // handle is null in both cases, but only the second is marked dead.
  if (!_bound || _showsDead) return;
  CharacterBase* character = _characterBase.Get();
  if (!character || character->IsDead()) ShowDead();
}

void CharacterHealthWidget::ShowDead() {
  if (_showsDead) return;
  _showsDead = true;
  if (dead) dead->gameObject()->SetActive(true);
  if (main) {
    // Saved only on the change to dead. A picture at 0.8 drops to 0.5 and returns to 0.8; saving
    // again while dimmed would make 0.5 its own alpha.
    _ownAlpha = main->color.a;
    main->color = Extensions::WithAlpha(main->color, 0.5f);
  }
}

void CharacterHealthWidget::ShowAlive() {
  if (!_showsDead) return;
  _showsDead = false;
  if (dead) dead->gameObject()->SetActive(false);
  if (main) main->color = Extensions::WithAlpha(main->color, _ownAlpha);
}

void CharacterHealthWidget::StopListening() { _healthChanged.Disconnect(); }

void CharacterHealthWidget::OnDisable() {
  StopListening();
  _bound = false;  // shown again, it waits for a character
}

void CharacterHealthWidget::OnHealthChanged() {
  CharacterBase* character = _characterBase.Get();
  if (!character) return;
  if (character->Health() <= 0) {
    ShowDead();  // a flash already running is left to finish
    return;
  }
  StopCoroutine(_blinkRoutineHandle);
  // Bound before its HUD opened: nothing on screen to flash yet.
  if (!gameObject()->activeInHierarchy()) return;
  _blinkRoutineHandle = StartCoroutine(BlinkRoutine());
}

// Fades up, then down, so a blinkTime of 0.1 flashes for about 0.2 seconds. Both ends share the
// peak's red, green and blue, so only alpha moves. With zero time both loops are skipped and the
// picture is left clear.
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
