#pragma once
// A leaf of the saved record: a value that asks the save store for a (throttled) write and tells
// its listeners whenever it is changed through SetValue. Lists compare by identity, as the game
// has always treated them: growing the held list in place (MutableValue) is not a change, and
// whoever does it forces the write with SLS::Save().
#include <type_traits>
#include <utility>

#include "engine/Event.h"

namespace save_detail {
// Asks the live SaveLoadSystem for a write; nothing when there is none.
void RequestSave();
}  // namespace save_detail

template <class T>
class StoredValue {
 public:
  // Handlers of the change callback: anyone may connect one, only the value raises it.
  class ChangeEvent {
   public:
    Connection Connect(typename Event<const T&>::Fn fn) { return _event.Connect(std::move(fn)); }
    template <class C, class M>
    Connection Connect(C* obj, M method) {
      return _event.Connect(obj, method);
    }
    size_t Count() const { return _event.Count(); }

   private:
    friend class StoredValue;
    Event<const T&> _event;
  };

  StoredValue() : value() {}
  explicit StoredValue(T initial) : value(std::move(initial)) {}
  // The record's leaves are referred to by their listeners; they are never copied.
  StoredValue(const StoredValue&) = delete;
  StoredValue& operator=(const StoredValue&) = delete;

  // The current value.
  const T& Value() const { return value; }
  // Stores v, requests a write, then raises OnValueChanged; nothing when v is no change.
  void SetValue(const T& v) {
    if (IsSame(v)) return;
    value = v;
    save_detail::RequestSave();
    OnValueChanged._event.Invoke(value);
  }
  // The held value for changes in place: no write is requested and nobody is told.
  T& MutableValue() { return value; }
  // Replaces the value quietly; the record's reader fills a fresh record this way.
  void Restore(T v) { value = std::move(v); }

  // Raised after every change made through SetValue, with the new value.
  ChangeEvent OnValueChanged;

 private:
  // Numbers, booleans and enumerations compare by value; anything else (the list) only equals
  // itself, so a new list always counts as a change even when it holds the same numbers.
  bool IsSame(const T& v) const {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
      return v == value;
    else
      return &v == &value;
  }

  T value;
};
