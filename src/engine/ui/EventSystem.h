#pragma once
// Pointer events for the user interface. Once per frame, after the frame's pointer is known and
// before the World runs the frame, Process() hits the canvases' graphics from the front and sends
// down, drag and up (and click) to the topmost receiver: the hit graphic's object or its nearest
// ancestor that handles the event. Keyboard text goes to the selected element (a text field).
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

class World;
class GameObject;

struct PointerEventData {
  Vector2 position{0.0f};       // screen pixels, bottom-left origin
  Vector2 delta{0.0f};          // movement since the previous event, pixels
  Vector2 pressPosition{0.0f};  // where the press began
  Handle<GameObject> pointerPress;  // the object that received the down
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

enum class UIKey { Backspace, Return, Escape };

// An element that takes keyboard focus when pressed (a text field).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKey(UIKey key) = 0;
};

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The most recently created event system still alive, or null.
  static EventSystem* current();

  // Dispatches this frame's pointer (world.pointer) over the world's canvases.
  void Process(World& world);
  // The topmost graphic under a screen point that takes raycasts, or null.
  GameObject* RaycastTopmost(const World& world, const Vector2& screenPoint) const;
  // Whether the world's pointer is over a raycast target now (a hit test on each call).
  bool IsPointerOverUI(const World& world) const;

  void SubmitText(const std::string& utf8);
  void SubmitKey(UIKey key);
  void SetSelected(GameObject* object);
  GameObject* selected() const { return _selected.Get(); }

 private:
  Handle<GameObject> _pressReceiver;  // got the down (or would have got the click)
  Handle<GameObject> _clickReceiver;
  Handle<GameObject> _dragReceiver;
  Handle<GameObject> _selected;
  PointerEventData _data;
  Vector2 _lastPosition{0.0f};
  EventSystem* _previous = nullptr;  // the current one before this one
};

// The component of `object` or its nearest ancestor implementing `Handler` (enabled
// components only), or null.
template <class Handler>
Handler* FindHandlerInParents(GameObject* object, GameObject** owner = nullptr);
