/*
 * Turns pointer callbacks into events. A press stores one world point, a release stores the other
 * and then has Swipe classify the movement between them, while drags pass straight through as
 * deltas.
 */
#include "core/InputSystem.h"

#include "core/Extensions.h"
#include "engine/World.h"

namespace {
// The current World's first input system.
struct FirstInputSystem {
  Handle<InputSystem> instance;
};
}  // namespace

void InputSystem::Reflect(TypeBuilder<InputSystem>& t) { t.Field("_mainCamera", &InputSystem::_mainCamera); }

InputSystem* InputSystem::Instance() { return WorldContext<FirstInputSystem>().instance.Get(); }

void InputSystem::Awake() {
  Handle<InputSystem>& first = WorldContext<FirstInputSystem>().instance;
  if (!first) first = this;
}

void InputSystem::OnPointerDown(PointerEventData& /*eventData*/) {
  OnTouch.Invoke();
  GetSwipePoints(_startTouchPosition);
}

void InputSystem::OnPointerUp(PointerEventData& /*eventData*/) {
  OnRelease.Invoke();
  // Swipe compares both stored points, so the end point must be written first. OnRelease has
  // already run by now, and its listeners still saw the previous end point.
  GetSwipePoints(_endTouchPosition);
  Swipe();
}

void InputSystem::OnDrag(PointerEventData& eventData) { OnDragAction.Invoke(eventData.delta); }

void InputSystem::Swipe() {
  const Vector3 d = _endTouchPosition - _startTouchPosition;
  const Vector3 a = Extensions::Abs(d);
  // The strict comparisons make the four cases exclusive: d = (3, -1) gives a = (3, 1) and raises
  // just Right, while (2, 2) raises nothing.
  if (d.x > 0.0f && a.x > a.y) OnSwipe.Invoke(SwipeDirection::Right);
  if (d.x < 0.0f && a.x > a.y) OnSwipe.Invoke(SwipeDirection::Left);
  if (d.y > 0.0f && a.x < a.y) OnSwipe.Invoke(SwipeDirection::Up);
  if (d.y < 0.0f && a.x < a.y) OnSwipe.Invoke(SwipeDirection::Down);
}

void InputSystem::GetSwipePoints(Vector3& point) const {
  if (!_mainCamera) return;
  const Vector2 screen = World::Current().pointer.position;
  point = _mainCamera->ScreenToWorldPoint(Vector3(screen.x, screen.y, _mainCamera->nearClipPlane));
}
