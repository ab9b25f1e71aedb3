/*
 * Translates between layer names, layer numbers and 32-bit masks, using the project's current
 * layer table. Name lookups from code are lenient and skip what the table lacks, while reading a
 * scene value is strict and reports the first bad entry. Masks are assembled unsigned, so layer 31
 * can be set, and converted to int at the end.
 */
#include "engine/physics/LayerMask.h"

#include "engine/ProjectSettings.h"

int LayerMask::NameToLayer(std::string_view name) { return ProjectSettings::Current().NameToLayer(std::string(name)); }

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= ProjectSettings::kLayerCount) return "";
  return ProjectSettings::Current().layerNames[static_cast<size_t>(layer)];
}

int LayerMask::GetMaskOf(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
  return static_cast<int>(mask);
}

bool FieldCodec<LayerMask>::Read(const Json& v, LayerMask& out, ReadContext& ctx) {
  if (v.is_number_integer()) {
    // Masks are 32 bits; files may write them signed or unsigned.
    int64_t bits = v.get<int64_t>();
    if (bits < INT32_MIN || bits > static_cast<int64_t>(UINT32_MAX)) {
      ctx.Fail("layer mask " + v.dump() + " does not fit in 32 bits");
      return false;
    }
    // Both spellings of a full mask, -1 and 4294967295, end as the same 32 bits.
    out = LayerMask(static_cast<int>(static_cast<uint32_t>(bits)));
    return true;
  }
  if (v.is_array()) {
    uint32_t mask = 0;
    for (const Json& name : v) {
      if (!name.is_string()) {
        ctx.Fail("expected layer names in the layer mask, got " + name.dump());
        return false;
      }
      int layer = LayerMask::NameToLayer(name.get<std::string>());
      if (layer < 0) {
        ctx.Fail("unknown layer " + name.dump() + " in the layer mask");
        return false;
      }
      mask |= 1u << layer;
    }
    // Written only once the whole list has resolved, so a failed read leaves `out` as it was.
    out = LayerMask(static_cast<int>(mask));
    return true;
  }
  ctx.Fail("expected a layer mask (a number or a list of layer names), got " + v.dump());
  return false;
}

Json FieldCodec<LayerMask>::Write(const LayerMask& v, WriteContext&) { return v.value; }
