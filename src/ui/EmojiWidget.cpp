/*
 * Runs one show as a single coroutine lasting durationShowHide + duration + durationShowHide,
 * about 1.4 s with the defaults. Show checks the parts, stores the character and starts
 * ShowRoutine, which drives two transforms each frame: SetShell poses the bubble inside its
 * parent, and ApplyPosition moves that parent toward the character's canvas position. Both helpers
 * look their handle up again on each call, as a part may go away between two frames.
 */
#include "ui/EmojiWidget.h"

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
  // A repeated Show starts over from the hidden pose. Two routines at once would both write the
  // shell, and the first to finish would destroy the object under the other.
  StopCoroutine(_showRoutine);
  _showRoutine = StartCoroutine(ShowRoutine());
}

void EmojiWidget::ApplyPosition(CharacterBase* character, float k) {
  RectTransform* parent = parentRT.Get();
  if (!parent) return;
  // At the default rate of 10 and a 0.02 s frame, k is 0.2, a fifth of the remaining gap; the
  // clamp below keeps a long frame from overshooting.
  if (k == -1.0f) k = positionSmooth * Time::deltaTime();
  Vector2 target = EmojiManager::GetCharacterPositionUI(character);
  parent->anchoredPosition += (target - parent->anchoredPosition) * Math::Clamp01(k);
}

void EmojiWidget::SetShell(float scale, const Vector2& position) {
  RectTransform* shell = shellRT.Get();
  if (!shell) return;
  shell->transform().SetLocalScale(Vector3(scale));
  shell->anchoredPosition = position;
}

Routine EmojiWidget::ShowRoutine() {
  const Vector2 hidden(positionHidden), shown(positionShown);
  const float d = durationShowHide;
  SetShell(0.0f, hidden);
  // k = 1 jumps straight to the character before the object is activated, so the bubble does not
  // glide in from the template's place.
  ApplyPosition(_characterBase.Get(), 1.0f);
  if (parentRT) parentRT->gameObject()->SetActive(true);

  // A d of 0 skips the loop, so t / d never divides by zero.
  for (float t = 0.0f; t < d; t += Time::deltaTime()) {
    float p = Math::Clamp01(t / d);
    SetShell(p, hidden + (shown - hidden) * p);
    ApplyPosition(_characterBase.Get(), -1.0f);
    co_await NextFrame{};
  }
  // The loop ends before p is sure to reach 1, so the exact shown pose is written here.
  SetShell(1.0f, shown);
  for (float t = 0.0f; t < duration; t += Time::deltaTime()) {
    ApplyPosition(_characterBase.Get(), -1.0f);
    co_await NextFrame{};
  }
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
