/*
 * Runs a bubble's show as a coroutine that pops the shell in, holds it and pops it out, moving the
 * parent after the character on each frame. The show's own scale and position are stored apart
 * from the offset that keeps the bubble under the top bar; PlaceShell joins them, so either can
 * change without undoing the other. The object is destroyed when the show ends, or earlier through
 * Dismiss.
 */
#include "ui/EmojiWidget.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/EmojiManager.h"

void EmojiWidget::Reflect(TypeBuilder<EmojiWidget>& t) {
  t.Field("parentRT", &EmojiWidget::parentRT)
      .Field("shellRT", &EmojiWidget::shellRT)
      .Field("emojiImage", &EmojiWidget::emojiImage)
      .Field("duration", &EmojiWidget::duration)
      .Field("durationShowHide", &EmojiWidget::durationShowHide)
      .Field("positionSmooth", &EmojiWidget::positionSmooth)
      .Field("positionHidden", &EmojiWidget::positionHidden)
      .Field("positionShown", &EmojiWidget::positionShown);
}

void EmojiWidget::Show(const std::string& sprite, CharacterBase* characterBase) {
  if (!parentRT || !shellRT) {
    // A template without its parts shows nothing, and must not stay on the canvas for good.
    Debug::LogError("EmojiWidget on \"" + gameObject()->name + "\": " + (!parentRT ? "parentRT" : "shellRT") +
                    " is not set; no emoji");
    World::Current().Destroy(gameObject());
    return;
  }
  if (emojiImage) emojiImage->SetSprite(sprite);
  _characterBase = characterBase;
  // A second call must end the earlier show first, or that one would go on moving the shell and
  // destroy the object in the middle of the new show.
  StopCoroutine(_showRoutine);
  _showRoutine = StartCoroutine(ShowRoutine());
}

void EmojiWidget::ApplyPosition(CharacterBase* character, float k) {
  RectTransform* parent = parentRT.Get();
  if (!parent) return;
  // At a rate of 10 and a frame of 0.02 s, k is 0.2, a fifth of the gap. A 0.15 s frame gives 1.5,
  // which the clamp below cuts to 1, so the bubble cannot overshoot.
  if (k == -1.0f) k = positionSmooth * Time::deltaTime();
  Vector2 target = EmojiManager::GetCharacterPositionUI(character);
  parent->anchoredPosition += (target - parent->anchoredPosition) * Math::Clamp01(k);
  // Beside the chase: the bubble never rises into the top bar, however high its character is.
  // Held down under the bar it would come down over the head, so it moves aside as it sinks
  // (toward the middle of the screen).
  const float overflow = parent->anchoredPosition.y + BubbleReach() - EmojiManager::BubbleCeiling();
  _ceilingOffset = Vector2(0.0f);
  if (overflow > 0.0f) {
    const RectTransform* shell = shellRT.Get();
    const float width = shell ? shell->SizeIn(Vector2(0.0f)).x : 0.0f;
    const float canvasMiddle = EmojiManager::GetCanvasSize().x * 0.5f;
    const float side = parent->anchoredPosition.x > canvasMiddle ? -1.0f : 1.0f;
    // Held down 10 units, a shell 100 wide moves 30 aside; held down 40, it stops at 75, not 120.
    _ceilingOffset = Vector2(side * std::min(overflow * kAsidePerUnitDown, width * 0.75f), -overflow);
  }
  PlaceShell();
}

float EmojiWidget::BubbleReach() const {
  const RectTransform* shell = shellRT.Get();
  if (!shell) return 0.0f;
  // At full size: the reach does not shrink while the bubble pops in or out.
  const float height = std::max(shell->SizeIn(Vector2(0.0f)).y, 0.0f);
  // The higher of the two positions counts, so the limit also holds during the slide.
  return std::max(positionShown.y, positionHidden.y) + (1.0f - shell->pivot.y) * height;
}

void EmojiWidget::Dismiss() {
  StopCoroutine(_showRoutine);
  _showRoutine = {};
  SetShell(0.0f, Vector2(positionHidden));
  if (parentRT) parentRT->gameObject()->SetActive(false);
  World::Current().Destroy(gameObject());
}

void EmojiWidget::SetShell(float scale, const Vector2& position) {
  _shellScale = scale;
  _shellPosition = position;
  PlaceShell();
}

void EmojiWidget::PlaceShell() {
  RectTransform* shell = shellRT.Get();
  if (!shell) return;
  shell->transform().SetLocalScale(Vector3(_shellScale));
  shell->anchoredPosition = _shellPosition + _ceilingOffset;
}

Routine EmojiWidget::ShowRoutine() {
  const Vector2 hidden(positionHidden), shown(positionShown);
  const float d = durationShowHide;
  SetShell(0.0f, hidden);
  // A share of 1 puts the parent on its target at once, before it is activated, so the bubble does
  // not glide in from elsewhere.
  ApplyPosition(_characterBase.Get(), 1.0f);
  if (parentRT) parentRT->gameObject()->SetActive(true);

  // With d at zero the body never runs, so nothing divides by zero.
  for (float t = 0.0f; t < d; t += Time::deltaTime()) {
    float p = Math::Clamp01(t / d);
    SetShell(p, hidden + (shown - hidden) * p);
    ApplyPosition(_characterBase.Get(), -1.0f);
    co_await NextFrame{};
  }
  SetShell(1.0f, shown);
  for (float t = 0.0f; t < duration; t += Time::deltaTime()) {
    ApplyPosition(_characterBase.Get(), -1.0f);
    co_await NextFrame{};
  }
  // The pop-in reversed: at p = 0.25 the scale is 0.75.
  for (float t = 0.0f; t < d; t += Time::deltaTime()) {
    float p = Math::Clamp01(t / d);
    SetShell(1.0f - p, shown + (hidden - shown) * p);
    ApplyPosition(_characterBase.Get(), -1.0f);
    co_await NextFrame{};
  }
  SetShell(0.0f, hidden);
  if (parentRT) parentRT->gameObject()->SetActive(false);
  World::Current().Destroy(gameObject());
}
