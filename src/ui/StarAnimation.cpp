/*
 * Plays one star slot of an end screen by sampling three curves over the duration. SetActive marks
 * the slot as earned and dresses it; StartAnimation then runs Animate, which passes the elapsed
 * share to Pose each frame. An unearned slot animates too, without the sound.
 */
#include "ui/StarAnimation.h"

#include "audio/Sound.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

void StarAnimation::Reflect(TypeBuilder<StarAnimation>& t) {
  t.Field("rectTransform", &StarAnimation::rectTransform)
      .Field("image", &StarAnimation::image)
      .Field("starSprite", &StarAnimation::starSprite)
      .Field("starColor", &StarAnimation::starColor)
      .Field("blinkImage", &StarAnimation::blinkImage)
      .Field("effect", &StarAnimation::effect)
      .Field("sizeCurve", &StarAnimation::sizeCurve)
      .Field("eulerCurve", &StarAnimation::eulerCurve)
      .Field("alphaCurve", &StarAnimation::alphaCurve)
      .Field("maxEuler", &StarAnimation::maxEuler)
      .Field("duration", &StarAnimation::duration);
}

void StarAnimation::Start() {
  // Scale 0 keeps the slot invisible until its first pose.
  if (RectTransform* rect = rectTransform.Get()) rect->transform().SetLocalScale(Vector3(0.0f));
}

void StarAnimation::SetActive() {
  // Call this before StartAnimation, which reads the flag once, at its start, to decide on the
  // sound.
  _earned = true;
  if (Image* star = image.Get()) {
    star->SetSprite(starSprite);
    star->color = starColor;
  }
  if (GameObject* shown = effect.Get()) shown->SetActive(true);
}

void StarAnimation::StartAnimation() {
  // A screen opened again starts its slots over rather than running two animations at once.
  StopAllCoroutines();
  if (_earned) sound::Play(SoundId::StarPing);
  StartCoroutine(Animate());
}

void StarAnimation::Pose(float k) {
  if (RectTransform* rect = rectTransform.Get()) {
    float s = sizeCurve.Evaluate(k);
    rect->transform().SetLocalScale(Vector3(s, s, s));
    // The curve gives a share of maxEuler: 0.5 with a maxEuler of 30 turns the star 15 degrees
    // about z.
    rect->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, eulerCurve.Evaluate(k) * maxEuler));
  }
  if (Image* blink = blinkImage.Get()) blink->color = Color(1.0f, 1.0f, 1.0f, alphaCurve.Evaluate(k));
}

Routine StarAnimation::Animate() {
  // No values for k = 1: the last frame's stay.
  for (float t = 0.0f; t < duration; t += Time::deltaTime()) {
    Pose(t / duration);
    co_await NextFrame{};
  }
}
