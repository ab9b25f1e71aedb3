/*
 * Stores the registered component types, looks them up by scene name or C++ type, and reads and
 * writes animation curves as JSON. The vector owns the entries, and both maps point into it.
 */
#include "engine/ComponentRegistry.h"
#include "engine/JsonText.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  assert(!_byName.count(type->name) && "ComponentRegistry: two types registered under one name");
  // Both raw pointers are taken before the move empties `type`; they stay valid as the vector
  // grows because each entry lives on the heap.
  _byName[type->name] = type.get();
  _byType[type->type] = type.get();
  _types.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = _byName.find(name);
  return it == _byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& t : _types) out.push_back(t->name);
  return out;
}

std::string ComponentTypeLabel(std::type_index type) {
  if (const ComponentType* t = ComponentRegistry::Instance().Find(type)) return t->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string label = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates its result with malloc, so it is freed here once label holds a copy;
  // freeing null is harmless.
  std::free(demangled);
  return label;
}

const std::string& Component::TypeName() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string unregistered;
  // typeid of the object itself gives its most derived type, not Component.
  const ComponentType* t = ComponentRegistry::Instance().Find(std::type_index(typeid(*this)));
  return t ? t->name : unregistered;
}

bool FieldCodec<AnimationCurve>::Read(const Json& v, AnimationCurve& out, ReadContext& ctx) {
  if (v.is_string()) {
    std::string preset = v.get<std::string>();
    if (preset == "linear") return out = AnimationCurve::Linear(0, 0, 1, 1), true;
    if (preset == "easeInOut") return out = AnimationCurve::EaseInOut(0, 0, 1, 1), true;
    ctx.Fail("unknown curve preset " + QuotedForLine(preset) + " (use \"linear\", \"easeInOut\" or {\"keys\": [...]})");
    return false;
  }
  // The order matters: indexing a const object by a key it lacks is undefined, so contains() comes
  // first.
  if (!v.is_object() || !v.contains("keys") || !v["keys"].is_array()) {
    ctx.Fail("expected a curve: \"linear\", \"easeInOut\" or {\"keys\": [[t, v, in, out], ...]}, got " + v.dump());
    return false;
  }
  std::vector<Keyframe> keys;
  for (auto& k : v["keys"]) {
    // A two-number key such as [0.5, 1] keeps both tangents at 0.
    float f[4] = {0, 0, 0, 0};
    bool ok = k.is_array() && (k.size() == 2 || k.size() == 4);
    for (size_t i = 0; ok && i < k.size(); ++i) ok = k[i].is_number();
    if (!ok) {
      ctx.Fail("a curve key must be [time, value] or [time, value, inTangent, outTangent], got " + k.dump());
      return false;
    }
    std::string why;
    for (size_t i = 0; i < k.size(); ++i)
      if (!NumberInRange(k[i], f[i], why)) return ctx.Fail("curve key " + k.dump() + ": " + why), false;
    keys.push_back({f[0], f[1], f[2], f[3]});
  }
  // Assigned only after every key has passed, so a refused curve leaves `out` as it was.
  out = AnimationCurve(std::move(keys));
  return true;
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& c, WriteContext&) {
  Json keys = Json::array();
  // Presets are written as their keys too; the preset name is not kept.
  for (auto& k : c.keys()) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return Json{{"keys", keys}};
}
