/*
 * Turns the frame's pointer state into calls on handler interfaces, found by climbing from an
 * object through its parents. A press fixes the receivers for the whole gesture: drags and the
 * release start from the objects stored then, wherever the pointer has moved, and the release
 * clears them. The selected object is kept apart from these, outlives the gesture, and is where
 * text and keys go.
 */
#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UILayout.h"

namespace {
EventSystem* g_current = nullptr;
}

template <class Handler>
Handler* FindHandlerInParents(GameObject* object, GameObject** owner) {
  for (GameObject* o = object; o; o = o->parent()) {
    for (auto& c : o->components()) {
      if (!c->enabled() || !c->IsAlive()) continue;
      // The handler interfaces do not derive from the component base, so this is a cast across to
      // a sibling base, which needs the run-time type.
      if (auto* h = dynamic_cast<Handler*>(c.get())) {
        if (owner) *owner = o;
        return h;
      }
    }
  }
  return nullptr;
}
// The header only declares the template, so a new handler interface needs its own instantiation
// here to link from other files.
template IPointerDownHandler* FindHandlerInParents<IPointerDownHandler>(GameObject*, GameObject**);
template IPointerUpHandler* FindHandlerInParents<IPointerUpHandler>(GameObject*, GameObject**);
template IPointerClickHandler* FindHandlerInParents<IPointerClickHandler>(GameObject*, GameObject**);
template IDragHandler* FindHandlerInParents<IDragHandler>(GameObject*, GameObject**);
template ISelectHandler* FindHandlerInParents<ISelectHandler>(GameObject*, GameObject**);

EventSystem::EventSystem() {
  _previous = g_current;
  g_current = this;
}

EventSystem::~EventSystem() {
  if (g_current == this) g_current = _previous;
}

EventSystem* EventSystem::current() { return g_current; }

GameObject* EventSystem::RaycastTopmost(const World& world, const Vector2& p) const {
  return TopmostRaycastObject(world, world.screenSize, p);
}

bool EventSystem::IsPointerOverUI(const World& world) const {
  return RaycastTopmost(world, world.pointer.position) != nullptr;
}

void EventSystem::Process(World& world) {
  PointerState& pointer = world.pointer;
  // Only a press and a release ask what lies under the pointer (a drag goes to whoever took the
  // press): the frames of a held or idle finger lay out no canvas here.
  GameObject* hit = nullptr;
  if (pointer.pressedThisFrame || pointer.releasedThisFrame) hit = RaycastTopmost(world, pointer.position);
  _data.position = pointer.position;

  if (pointer.pressedThisFrame) {
    pointer.pressedOnUI = hit != nullptr;
    _data.pressPosition = pointer.position;
    _data.delta = Vector2(0.0f);
    _lastPosition = pointer.position;
    GameObject* down = nullptr;
    GameObject* click = nullptr;
    GameObject* drag = nullptr;
    GameObject* select = nullptr;
    auto* downHandler = FindHandlerInParents<IPointerDownHandler>(hit, &down);
    FindHandlerInParents<IPointerClickHandler>(hit, &click);
    FindHandlerInParents<IDragHandler>(hit, &drag);
    FindHandlerInParents<ISelectHandler>(hit, &select);
    // With no down handler above the hit, the click's object stands in, so the release still has
    // somewhere to look for an up handler.
    _pressReceiver = down ? down : click;
    _clickReceiver = click;
    _dragReceiver = drag;
    _data.pointerPress = _pressReceiver;
    // A press on nothing selectable passes null here and so drops the current selection, before
    // OnPointerDown runs.
    SetSelected(select);
    if (downHandler) downHandler->OnPointerDown(_data);
  } else if (pointer.held && pointer.position != _lastPosition) {
    _data.delta = pointer.position - _lastPosition;
    _lastPosition = pointer.position;
    // The handler is looked up anew on each move, so a component disabled since the press gets no
    // more drags.
    if (auto* h = FindHandlerInParents<IDragHandler>(_dragReceiver.Get(), nullptr)) h->OnDrag(_data);
  }

  if (pointer.releasedThisFrame) {
    // The drag branch may not have run this frame, so this holds the movement not yet reported; it
    // is zero for a press and release in one frame.
    _data.delta = pointer.position - _lastPosition;
    if (auto* up = FindHandlerInParents<IPointerUpHandler>(_pressReceiver.Get(), nullptr)) up->OnPointerUp(_data);
    // A click needs the release over the same receiver that was pressed.
    GameObject* clickNow = nullptr;
    FindHandlerInParents<IPointerClickHandler>(hit, &clickNow);
    if (clickNow && clickNow == _clickReceiver.Get())
      if (auto* c = FindHandlerInParents<IPointerClickHandler>(clickNow, nullptr)) c->OnPointerClick(_data);
    _pressReceiver.Reset();
    _clickReceiver.Reset();
    _dragReceiver.Reset();
  }
  // A press and release within one frame keep the flag set until the next call, so code running
  // after this one can still see it.
  if (!pointer.held && !pointer.pressedThisFrame) pointer.pressedOnUI = false;
}

void EventSystem::SetSelected(GameObject* object) {
  if (_selected.Get() == object) return;
  if (auto* old = FindHandlerInParents<ISelectHandler>(_selected.Get(), nullptr)) old->OnDeselect();
  // Changed between the two calls: OnDeselect still sees the old object as selected(), OnSelect
  // the new one.
  _selected = object;
  if (auto* now = FindHandlerInParents<ISelectHandler>(object, nullptr)) now->OnSelect();
}

void EventSystem::SubmitText(const std::string& utf8) {
  if (auto* h = FindHandlerInParents<ISelectHandler>(_selected.Get(), nullptr)) h->OnTextInput(utf8);
}

void EventSystem::SubmitKey(UIKey key) {
  if (auto* h = FindHandlerInParents<ISelectHandler>(_selected.Get(), nullptr)) h->OnKey(key);
}
