#pragma once
// A pressable control: a press released over it raises onClick. While pressed its target
// graphic is tinted; a button that is not interactable (itself or through a canvas group)
// ignores the pointer and shows the disabled tint. A scene binds clicks to components through
// onClick calls: each names a target object, a component type on it and one of the operations
// that type declares (TypeBuilder::Operation).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

template <class T>
class TypeBuilder;

// One click binding of a scene: `operation` of the first `type` component on `target`.
struct ButtonCall {
  Handle<GameObject> target;
  std::string type;
  std::string operation;
};

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  static void Reflect(TypeBuilder<Button>& t);

  bool interactable = true;
  Handle<Graphic> targetGraphic;  // the graphic tinted by the button's state; may be empty
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Event<> onClick;
  std::vector<ButtonCall> onClickCalls;  // set per scene, run in order after onClick

  // Own flag and every enclosing canvas group.
  bool IsInteractable() const;
  bool isPressed() const { return _pressed; }
  // The tint the target graphic is multiplied by in its current state.
  Color CurrentTint() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnDisable() override { _pressed = false; }

 private:
  bool _pressed = false;
};
