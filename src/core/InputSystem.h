#pragma once
// A general pointer utility on a full-screen receiver: it republishes the UI event system's
// presses, releases and drags as touch, release, drag and four-way swipe events. Press and
// release are taken as world points on the camera's near plane, from the engine's pointer rather
// than the event data, and a swipe is the dominant axis of that movement: no minimum distance,
// and a tie (or no movement) is no swipe. The digging does not use it; it reads the pointer.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"

class InputSystem : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  static void Reflect(TypeBuilder<InputSystem>& t);

  enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

  // The first one made (again after it was destroyed); a later duplicate works but is not it.
  static InputSystem* Instance();

  Handle<Camera> _mainCamera;  // not owned: the scene's camera

  Event<> OnTouch;
  Event<> OnRelease;
  Event<> OnHold;  // declared for holding; nothing raises it
  Event<SwipeDirection> OnSwipe;
  Event<Vector2> OnDragAction;  // the pointer's movement in screen pixels

  void Awake() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  // Raises at most one OnSwipe for the last press and release.
  void Swipe();

  // The last press and release as world points (tests set them to classify a pair).
  Vector3 _startTouchPosition{0.0f};
  Vector3 _endTouchPosition{0.0f};

 private:
  // The engine pointer's screen position as a world point on the camera's near plane; left as
  // it was without a camera.
  void GetSwipePoints(Vector3& point) const;
};
