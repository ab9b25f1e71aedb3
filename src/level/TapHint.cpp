/*
 * Update blends each renderer from the colour Start copied into _own, not from the last frame's
 * result, so no drift builds up.
 */
#include "level/TapHint.h"

#include <cmath>

#include "engine/Time.h"

void TapHint::Reflect(TypeBuilder<TapHint>& t) {
  t.Field("bonus", &TapHint::bonus)
      .Field("renderers", &TapHint::renderers)
      .Field("glow", &TapHint::glow)
      .Field("strength", &TapHint::strength)
      .Range(0.0f, 1.0f)
      .Field("period", &TapHint::period)
      .Range(0.05f, 60.0f);
}

void TapHint::Start() {
  _own.clear();
  // An empty handle still gets an entry, so that _own[i] keeps matching renderers[i].
  for (const Handle<MeshRenderer>& r : renderers) _own.push_back(r ? r->color : Color(1.0f));
}

void TapHint::Update() {
  // With the default period and strength, 0.6 s into a period the cosine is -1 and k peaks at
  // 0.55.
  const bool waiting = Waiting();
  // Rises from nothing and falls back once a period, smoothly; nothing once tapped.
  const float k = waiting ? strength * (0.5f - 0.5f * std::cos(Time::time() * 2.0f * Math::PI / period)) : 0.0f;
  for (size_t i = 0; i < renderers.size() && i < _own.size(); ++i) {
    MeshRenderer* r = renderers[i].Get();
    if (!r) continue;
    r->color = _own[i] + (glow - _own[i]) * k;
    r->color.a = _own[i].a;
  }
  // Comes after the loop, which has just put the own colours back with k at 0.
  if (!waiting) SetEnabled(false);
}
