/*
 * Builds timed routines and hands each back as an already started CoroutineItem. The public
 * functions wrap their arguments in a recipe lambda, and the item calls it to create the coroutine
 * that does the waiting. Interpolation is layered: the coroutine produces curve values, and a step
 * closure maps them to the caller's range.
 */
#include "core/CoroutineTemplate.h"

#include <cassert>

#include "engine/Time.h"

namespace {
// Routines take everything by value: the coroutine frame keeps its own copies.

Routine WaitAndDoRoutine(float time, std::function<void()> action) {
  co_await WaitForSeconds{time};
  action();
}

Routine DoAfterNextFrameRoutine(std::function<void()> action) {
  co_await NextFrame{};
  action();
}

Routine InterpolationRoutine(float time, std::function<void(float)> step, std::function<void()> onEnd,
                             CoroutineTemplate::Settings settings) {
  // The reference points into the settings copy held by the coroutine frame, so it stays valid
  // across every wait.
  const AnimationCurve& curve = settings.curve;
  if (settings.delay > 0.0f) {
    if (settings.invokeOnceBeforeDelay) step(curve.Evaluate(0.0f));
    co_await WaitForSeconds{settings.delay};
  }
  do {
    float t = 0.0f;
    // With time 1 and frames of 0.4 s, the steps use fractions 0, 0.4 and 0.8; t = 1.2 then leaves
    // the loop and the exact end value follows. A time of zero or less skips the loop, so t / time
    // never divides by zero.
    while (t < time) {
      step(curve.Evaluate(t / time));
      co_await NextFrame{};
      t += Time::deltaTime();
    }
    if (!settings.pingPong) {
      step(curve.Evaluate(1.0f));
    } else {
      // The way back starts from exactly time, dropping any overshoot: in the same example it
      // steps at 1, 0.6 and 0.2, then ends on curve(0).
      t = time;
      while (t > 0.0f) {
        step(curve.Evaluate(t / time));
        co_await NextFrame{};
        t -= Time::deltaTime();
      }
      step(curve.Evaluate(0.0f));
    }
    co_await EndIfStopped{};  // the last value may have ended the owner: then no onEnd
    if (onEnd) onEnd();
    // Always waits, so a repeating cycle of no length still yields to the next frame.
    co_await WaitForSeconds{settings.interval};
  } while (settings.repeat);
}
}  // namespace

CoroutineItem CoroutineTemplate::WaitAndDoCoroutine(Component* owner, float time, std::function<void()> action) {
  assert(action && "WaitAndDoCoroutine: an action is required");
  // The lambda copies the action on each call, so a copied item can be started again.
  return CoroutineItem(owner, [time, action] { return WaitAndDoRoutine(time, action); }, true);
}

CoroutineItem CoroutineTemplate::DoAfterNextFrameCoroutine(Component* owner, std::function<void()> action) {
  assert(action && "DoAfterNextFrameCoroutine: an action is required");
  return CoroutineItem(owner, [action] { return DoAfterNextFrameRoutine(action); }, true);
}

CoroutineItem CoroutineTemplate::LerpCoroutine(Component* owner, float time, float from, float to,
                                               std::function<void(float)> action, std::function<void()> onEnd,
                                               std::optional<Settings> settings) {
  // The action is checked here, before step wraps it, because step itself is never empty.
  assert(action && "LerpCoroutine: an action is required");
  // Unclamped on purpose: curves may overshoot.
  std::function<void(float)> step = [from, to, action](float v) { action(from + (to - from) * v); };
  // With no settings given, the defaults mean one forward cycle on a straight curve, without
  // delay.
  Settings options = settings ? *settings : Settings{};
  return CoroutineItem(
      owner, [time, step, onEnd, options] { return InterpolationRoutine(time, step, onEnd, options); }, true);
}

AnimationCurve CoroutineTemplate::LinearCurve() { return AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }

AnimationCurve CoroutineTemplate::EaseInOutCurve() { return AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }
