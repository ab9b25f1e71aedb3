#pragma once
// The names an enumeration's values go by in data files, declared once beside the enumeration.
// A scene file may give a field of the enumeration by name ("Impulse") or by number (1); the
// registry's reader (FieldCodec in ComponentRegistry.h) refuses every other value, and writes
// numbers.
//
//   enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
//   template <> struct EnumNames<ForceMode> {
//     static constexpr EnumName<ForceMode> list[] = {
//         {"Force", ForceMode::Force}, {"Impulse", ForceMode::Impulse}, ...};
//   };
//
// A set of flags adds `static constexpr bool flags = true;`: a number is then any combination of
// the listed values, and a list of names (["FreezePositionZ", "FreezeRotation"]) combines theirs.
#include <string_view>

template <class T>
struct EnumName {
  std::string_view name;
  T value;
};

template <class T>
struct EnumNames;

// The name of `value` in its enumeration's list, or "" when the list has none for it.
template <class T>
constexpr std::string_view EnumNameOf(T value) {
  for (const EnumName<T>& e : EnumNames<T>::list)
    if (e.value == value) return e.name;
  return {};
}

// The value named `name` (names are matched exactly); false when the list has no such name.
template <class T>
constexpr bool EnumValueOf(std::string_view name, T& out) {
  for (const EnumName<T>& e : EnumNames<T>::list)
    if (e.name == name) return out = e.value, true;
  return false;
}
