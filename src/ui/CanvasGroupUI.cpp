#include "ui/CanvasGroupUI.h"

#include "core/CoroutineTemplate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

void CanvasGroupUI::Reflect(TypeBuilder<CanvasGroupUI>& t) { ReflectScreen(t); }

void CanvasGroupUI::Awake() { group(); }

CanvasGroup* CanvasGroupUI::group() {
  // A closed screen may be shown before it ever woke, so the lookup also happens on first use.
  if (!_lookedUp) {
    _lookedUp = true;
    _group = gameObject()->GetComponent<CanvasGroup>();
    if (!_group) Debug::LogError(TypeName() + " on \"" + gameObject()->name + "\": no CanvasGroup on its object; it shows without fading");
  }
  return _group.Get();
}

void CanvasGroupUI::FadeTo(float alpha) {
  CanvasGroup* g = group();
  float from = g ? g->alpha : alpha;
  bool closing = alpha <= 0.0f;
  CoroutineTemplate::LerpCoroutine(
      this, fadeTime, from, alpha,
      [this](float a) {
        if (CanvasGroup* fading = _group.Get()) fading->alpha = a;
      },
      [this, closing] {
        if (closing) gameObject()->SetActive(false);
      });
}

void CanvasGroupUI::Show() {
  gameObject()->SetActive(true);
  // Ends a fade-out still running and, on the win screen, an earlier star routine.
  StopAllCoroutines();
  FadeTo(1.0f);
}

void CanvasGroupUI::Hide() {
  StopAllCoroutines();
  FadeTo(0.0f);
}
