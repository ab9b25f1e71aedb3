#pragma once
// Fire-and-forget timed routines on an owner component: a delayed action, a next-frame action
// and a value interpolation. Each dies with its owner.
#include <functional>
#include <optional>

#include "core/CoroutineItem.h"
#include "engine/AnimationCurve.h"

class CoroutineTemplate {
 public:
  // Options of an interpolation.
  struct Settings {
    bool invokeOnceBeforeDelay = false;  // call once with curve(0) before the delay
    float delay = 0.0f;                  // seconds before the first cycle
    bool pingPong = false;               // each cycle runs forward, then backward
    bool repeat = false;                 // cycles follow one another without end
    float interval = 0.0f;               // seconds after each cycle
    AnimationCurve curve = CoroutineTemplate::LinearCurve();  // time fraction -> value fraction
  };

  CoroutineTemplate() = delete;

  // Calls `action` after `time` seconds; never in the same frame, even for time <= 0.
  static CoroutineItem WaitAndDoCoroutine(Component* owner, float time, std::function<void()> action);
  // Calls `action` in the next frame.
  static CoroutineItem DoAfterNextFrameCoroutine(Component* owner, std::function<void()> action);
  // Calls `action` with from + (to - from) * curve(fraction) now, once per frame, and with the end
  // value in the frame `time` is reached; then `onEnd`.
  static CoroutineItem LerpCoroutine(Component* owner, float time, float from, float to,
                                     std::function<void(float)> action, std::function<void()> onEnd = {},
                                     std::optional<Settings> settings = std::nullopt);

  // A new straight curve from (0, 0) to (1, 1).
  static AnimationCurve LinearCurve();
  // A new ease-in-out curve from (0, 0) to (1, 1).
  static AnimationCurve EaseInOutCurve();
};
