#pragma once
// A set of physics layers as a 32-bit mask (bit n = layer n), and lookups between layer names and
// numbers in the project's layer table (ProjectSettings::Current()).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/ComponentRegistry.h"

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }

  // Whether `layer` is in the mask; layer numbers wrap at 32 (layer & 31), so -1 tests layer 31.
  constexpr bool Contains(int layer) const {
    uint32_t m = static_cast<uint32_t>(value);
    return (m | (1u << (static_cast<uint32_t>(layer) & 31u))) == m;
  }

  // The number of the layer called `name`, or -1.
  static int NameToLayer(std::string_view name);
  // The name of layer `layer`, or "" when it has none or is out of range.
  static std::string LayerToName(int layer);
  // The mask of the named layers; names the table lacks add nothing.
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMaskOf({std::string_view(names)...});
  }
  static int GetMaskOf(std::initializer_list<std::string_view> names);
};

// Scene files hold a mask as a number or as a list of layer names: 4608 or ["Player", "Ground"].
template <>
struct FieldCodec<LayerMask> {
  static bool Read(const Json& v, LayerMask& out, ReadContext& ctx);
  static Json Write(const LayerMask& v, WriteContext& ctx);
};
