#pragma once
// A one-line text entry: pressing it takes the keyboard; typed text is shown in its text label,
// the placeholder shows while it is empty. Return (or losing focus) ends the edit.
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

template <class T>
class TypeBuilder;

class InputField : public Component, public ISelectHandler, public IPointerClickHandler {
 public:
  static void Reflect(TypeBuilder<InputField>& t);

  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  int characterLimit = 0;  // 0: no limit (in characters)
  // "standard" or "integer" (digits and a leading minus only).
  std::string contentType = "standard";
  bool interactable = true;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return _text; }
  // Sets the text (filtered and limited like typing), without raising onValueChanged.
  void SetTextWithoutNotify(const std::string& value);
  void SetText(const std::string& value);
  bool isFocused() const { return _focused; }

  void Start() override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(UIKey key) override;
  void OnPointerClick(PointerEventData&) override {}

 private:
  std::string Filter(const std::string& current, const std::string& added) const;
  void Refresh();
  std::string _text;
  bool _focused = false;
};
