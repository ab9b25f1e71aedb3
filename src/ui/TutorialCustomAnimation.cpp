/*
 * Loops a hand-and-line hint and, given a camera, keeps it over a world point. Awake subscribes
 * the live instance to the first dig, which calls Disable; Start checks the parts and launches
 * HintLoop. LateUpdate only moves the hint, so its placing and its animation run independently.
 */
#include "ui/TutorialCustomAnimation.h"

#include "ground/TapHallManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UILayout.h"

void TutorialCustomAnimation::Reflect(TypeBuilder<TutorialCustomAnimation>& t) {
  BehaviourSingleton<TutorialCustomAnimation>::ReflectSingleton(t);
  t.Field("sizerRT", &TutorialCustomAnimation::sizerRT)
      .Field("handImage", &TutorialCustomAnimation::handImage)
      .Field("lineImage", &TutorialCustomAnimation::lineImage)
      .Field("showHideTime", &TutorialCustomAnimation::showHideTime)
      .Field("waitTime", &TutorialCustomAnimation::waitTime)
      .Field("fullLengthTime", &TutorialCustomAnimation::fullLengthTime)
      .Field("fullLength", &TutorialCustomAnimation::fullLength)
      .Field("cam", &TutorialCustomAnimation::cam)
      .Field("worldPoint", &TutorialCustomAnimation::worldPoint);
}

void TutorialCustomAnimation::Disable() {
  // IsInitiated neither searches nor logs: a level without a hint is not an error here.
  if (!IsInitiated()) return;
  Instance()->gameObject()->SetActive(false);
}

void TutorialCustomAnimation::Awake() {
  BehaviourSingleton::Awake();
  // Any other instance stops here, so only the live one listens for the first dig.
  if (!IsLiveInstance(this)) return;
  Listen(TapHallManager::FirstDigAction(), [] { Disable(); });
}

void TutorialCustomAnimation::LateUpdate() {
  Camera* camera = cam.Get();
  auto* rt = GetComponent<RectTransform>();
  GameObject* parent = gameObject()->parent();
  if (!camera || !rt || !parent) return;
  const Vector2 screen = World::Current().screenSize;
  UIRect area;
  const Vector2 units = CanvasSizeOf(*parent, screen);
  if (!ScreenRectOf(*parent, screen, area) || units.x <= 0.0f) return;
  const Vector3 at = camera->WorldToScreenPoint(worldPoint);
  // A point level with or behind the camera has no usable screen position, so the hint keeps its
  // last place.
  if (at.z <= 0.0f) return;
  // The anchor's place on the screen: an anchorMin of 0.5 in an area from 100 to 500 gives 300.
  const Vector2 anchor = area.min + area.size() * rt->anchorMin;
  // Divides by the screen pixels per canvas unit. An area 1080 pixels wide that holds 540 units
  // gives 2, so a point 100 pixels from the anchor becomes an offset of 50.
  rt->anchoredPosition = (Vector2(at) - anchor) / (area.size().x / units.x);
}

void TutorialCustomAnimation::Start() {
  const char* missing = !sizerRT ? "sizerRT" : !handImage ? "handImage" : !lineImage ? "lineImage" : nullptr;
  if (missing) {
    Debug::LogError("TutorialCustomAnimation on \"" + gameObject()->name + "\": " + missing + " is not set; no hint");
    return;
  }
  StartCoroutine(HintLoop());
}

void TutorialCustomAnimation::SetLength(float length) {
  // Only the height: the width stays what the scene gave.
  if (RectTransform* sizer = sizerRT.Get()) sizer->sizeDelta.y = length;
}

namespace {
Color Blend(const Color& from, const Color& to, float k) { return from + (to - from) * k; }
}  // namespace

Routine TutorialCustomAnimation::HintLoop() {
  // The images are this hint's own parts; a destroyed one ends the hint rather than crash it.
  while (handImage && lineImage) {
    SetLength(0.0f);
    handImage->color = color0;
    lineImage->color = colorW;  // unseen while the line has no length

    // The image can be destroyed while the routine is suspended, so its handle is tested again
    // after each frame.
    for (float t = 0.0f; t < showHideTime && handImage; t += Time::deltaTime()) {
      handImage->color = Blend(color0, colorW, t / showHideTime);
      co_await NextFrame{};
    }
    if (!handImage) break;
    handImage->color = colorW;
    co_await WaitForSeconds{waitTime};

    for (float t = 0.0f; t < fullLengthTime; t += Time::deltaTime()) {
      // With the default 200 units over 1 second, the line is 50 long at t = 0.25.
      SetLength(fullLength * t / fullLengthTime);
      co_await NextFrame{};
    }
    // The loop ends once t reaches the full time, without drawing that last step, so the exact
    // length is set here. A fullLengthTime of 0 skips the loop, and its division, and lands here
    // directly.
    SetLength(fullLength);
    co_await WaitForSeconds{waitTime};

    for (float t = 0.0f; t < showHideTime && handImage && lineImage; t += Time::deltaTime()) {
      Color c = Blend(colorW, color0, t / showHideTime);
      handImage->color = c;
      lineImage->color = c;
      co_await NextFrame{};
    }
    if (!handImage || !lineImage) break;
    handImage->color = color0;
    lineImage->color = color0;
    // After this wait the outer condition tests both images again before the next round uses them.
    co_await WaitForSeconds{waitTime};
  }
}
