/*
 * Implements the scene-file form and the behaviour of Button and InputField. A button's bindings
 * are checked when read, then looked up again by name at each click, after the code event has run.
 * An input field sends both typed and assigned text through Filter before storing it, then Refresh
 * copies it to the visible objects. Focus comes from OnSelect and OnDeselect, and typing is
 * ignored without it.
 */
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UILayout.h"

// {"target": {"ref": "id"}, "type": "WinUI", "operation": "Hide"}: the type must be registered
// and declare the operation, so a misspelt binding is refused with the file, not ignored.
template <>
struct FieldCodec<ButtonCall> {
  // Each failure is reported through `ctx` and returns false. `out` may already be partly filled
  // by then, so use it only on success.
  static bool Read(const Json& v, ButtonCall& out, ReadContext& ctx) {
    if (!v.is_object()) return ctx.Fail("expected {\"target\", \"type\", \"operation\"}, got " + v.dump()), false;
    for (auto& [key, value] : v.items())
      if (key != "target" && key != "type" && key != "operation") return ctx.Fail("unknown key \"" + key + "\""), false;
    if (!v.contains("type") || !v["type"].is_string() || !v.contains("operation") || !v["operation"].is_string())
      return ctx.Fail("a click binding needs \"type\" and \"operation\" strings"), false;
    out.type = v["type"].get<std::string>();
    out.operation = v["operation"].get<std::string>();
    // The type has to be registered before a scene is read, or its bindings are refused here.
    const ComponentType* type = ComponentRegistry::Instance().Find(out.type);
    if (!type) return ctx.Fail("unknown component type \"" + out.type + "\""), false;
    if (!type->FindOperation(out.operation))
      return ctx.Fail(out.type + " has no operation \"" + out.operation + "\""), false;
    // A missing target is passed on as a null value, leaving the handle's own reader to decide
    // about it.
    return FieldCodec<Handle<GameObject>>::Read(v.value("target", Json()), out.target, ctx);
  }
  static Json Write(const ButtonCall& call, WriteContext& ctx) {
    return Json{{"target", FieldCodec<Handle<GameObject>>::Write(call.target, ctx)},
                {"type", call.type},
                {"operation", call.operation}};
  }
};

void Button::Reflect(TypeBuilder<Button>& t) {
  // The file key "onClick" fills `onClickCalls`; the code event of that name is not stored in
  // files.
  t.Field("onClick", &Button::onClickCalls);
  t.Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
}

bool Button::IsInteractable() const { return interactable && IsInteractableInHierarchy(*gameObject()); }

Color Button::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return _pressed ? pressedColor : normalColor;
}

// A press on a disabled button leaves the flag false, so the pressed tint does not appear if it is
// enabled while held.
void Button::OnPointerDown(PointerEventData&) { _pressed = IsInteractable(); }
void Button::OnPointerUp(PointerEventData&) { _pressed = false; }
void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
  // A copy: a call may destroy this button (a screen that closes, a level that reloads).
  std::vector<ButtonCall> calls = onClickCalls;
  for (const ButtonCall& call : calls) {
    // The target may have been destroyed since loading, or by an earlier call in this loop; such a
    // binding is skipped and the rest still run.
    GameObject* target = call.target.Get();
    if (!target) continue;
    const ComponentType* type = ComponentRegistry::Instance().Find(call.type);
    const OperationInfo* operation = type ? type->FindOperation(call.operation) : nullptr;
    if (!operation) continue;
    for (auto& c : target->components())
      if (c->IsAlive() && c->TypeName() == call.type) {
        // Only the first living component of the type is called, even if the object has several.
        operation->call(*c);
        break;
      }
  }
}

// ---------------------------------------------------------------------------------------------

namespace {
// Number of UTF-8 code points.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted: "é" is C3 A9, and only C3 adds
  // one.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
// Drops the last code point.
void PopCodePoint(std::string& s) {
  // Removes bytes from the end up to and including a lead byte, so "aé" loses A9 and C3 together
  // and leaves "a".
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

void InputField::Reflect(TypeBuilder<InputField>& t) {
  t.Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("contentType", &InputField::contentType)
      .Field("interactable", &InputField::interactable)
      .Property<std::string>(
          "text", [](const InputField& f) { return f._text; },
          [](InputField& f, const std::string& v) { f.SetTextWithoutNotify(v); });
}

// Returns `current` with the acceptable characters of `added` appended; `current` itself is not
// checked again.
std::string InputField::Filter(const std::string& current, const std::string& added) const {
  std::string out = current;
  for (size_t i = 0; i < added.size();) {
    unsigned char c = static_cast<unsigned char>(added[i]);
    // The lead byte gives the length: C3 shifted right by 5 is 6, so two bytes. A byte that fits
    // no pattern is taken alone, which keeps the loop moving.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    std::string cp = added.substr(i, len);
    i += len;
    if (c < 0x20 || c == 0x7F) continue;  // control characters never enter the text
    if (contentType == "integer") {
      bool digit = c >= '0' && c <= '9';
      // `out` includes the text already present, so a minus counts only at the very start: "-5-3"
      // becomes "-53".
      bool minus = c == '-' && out.empty();
      if (!digit && !minus) continue;
    }
    // The limit counts characters, not bytes, and 0 or less means none. With a limit of 3, "ab"
    // plus "cde" gives "abc".
    if (characterLimit > 0 && CodePoints(out) >= static_cast<size_t>(characterLimit)) break;
    out += cp;
  }
  return out;
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  _text = Filter("", value);
  Refresh();
}

// Compares the filtered result, so a value that filters down to the present text raises no event.
void InputField::SetText(const std::string& value) {
  std::string before = _text;
  SetTextWithoutNotify(value);
  if (_text != before) onValueChanged.Invoke(_text);
}

void InputField::Start() { Refresh(); }

void InputField::OnSelect() { _focused = interactable && IsInteractableInHierarchy(*gameObject()); }

// Clearing the flag before the event means a second call during it does nothing, and one edit ends
// once.
void InputField::OnDeselect() {
  if (!_focused) return;
  _focused = false;
  onEndEdit.Invoke(_text);
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!_focused) return;
  std::string next = Filter(_text, utf8);
  if (next == _text) return;
  _text = next;
  Refresh();
  onValueChanged.Invoke(_text);
}

void InputField::OnKey(UIKey key) {
  if (!_focused) return;
  if (key == UIKey::Backspace && !_text.empty()) {
    PopCodePoint(_text);
    Refresh();
    onValueChanged.Invoke(_text);
  } else if (key == UIKey::Return || key == UIKey::Escape) {
    // Going through the event system also clears its selection; the direct call serves a field
    // focused without being selected there. Escape keeps the text, just as Return does.
    if (auto* es = EventSystem::current(); es && es->selected() == gameObject()) {
      es->SetSelected(nullptr);  // ends the edit through OnDeselect
    } else {
      OnDeselect();
    }
  }
}

// Raises no events itself; callers do that afterwards, so listeners find the display up to date.
void InputField::Refresh() {
  if (textComponent) textComponent->text = _text;
  if (placeholder) placeholder->gameObject()->SetActive(_text.empty());
}
