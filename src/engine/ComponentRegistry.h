#pragma once
// Every component type that scene files can hold is registered once, with its tuning fields.
// A field is read from and written to JSON through FieldCodec<T>; references to objects,
// components and templates go through the load/save contexts, so they survive as ids in files.
//
//   class Ground : public Component {
//    public:
//     static void Reflect(TypeBuilder<Ground>& t) {
//       t.Field("fullPressSize", &Ground::fullPressSize).Field("faceMeshFilter", &Ground::faceMeshFilter);
//     }
//     float fullPressSize = 1;  Handle<MeshFilter> faceMeshFilter;
//   };
//   ComponentRegistry::Instance().Register<Ground>("Ground");   // in the folder's registration list
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Math.h"

using Json = nlohmann::json;

// A template of objects (a prefab): a scene-file object description, instantiated on demand.
struct Prefab {
  std::string name;
  Json description;        // one object, with its components and children
  std::string sourceFile;  // where it was read from, for error lines
  // The "prefabs" section of the scene file it came from, so nested templates resolve the same
  // way at run time; null for shared prefab files (assets/prefabs/).
  std::shared_ptr<const Json> siblings;
  bool shared = false;  // read from assets/prefabs/<name>.json
};
using PrefabRef = std::shared_ptr<const Prefab>;

// Resolves references while a file is read. Failures are recorded with Fail() and the read
// function returns false; the loader adds the file, object and field to the message.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // {"ref": "id"} or null.
  virtual bool ResolveObject(const Json& value, GameObject*& out) = 0;
  // {"ref": "id"} (first component of the type on that object) or {"ref": "id", "index": n}.
  // `typeLabel` names the field's component type in error lines.
  virtual bool ResolveComponent(const Json& value, const std::function<Component*(GameObject&, int)>& pick,
                                const std::string& typeLabel, Component*& out) = 0;
  // {"prefab": "Name"} or null.
  virtual bool ResolvePrefab(const Json& value, PrefabRef& out) = 0;
  void Fail(std::string message) { error = std::move(message); }
  std::string error;
};

// Turns references into ids while objects are written out.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json RefToObject(const GameObject* object) = 0;
  // `index`: the component's position among the components of the field's type on its object.
  virtual Json RefToComponent(const Component* component, int index) = 0;
  virtual Json RefToPrefab(const PrefabRef& prefab) = 0;
};

// Reading and writing one field type. Specialise for a new type of field.
template <class T, class Enable = void>
struct FieldCodec;

// The registered name of a component type, or its C++ name when it has none (for error lines).
std::string ComponentTypeLabel(std::type_index type);

namespace codec_detail {
inline const char* KindName(const Json& v) { return v.type_name(); }
// The name of a number type in refusals.
template <class T>
std::string RangeName() {
  if constexpr (std::is_floating_point_v<T>) {
    return sizeof(T) == sizeof(float) ? "a float (about -3.4e38..3.4e38)" : "a double";
  } else {
    return "a " + std::to_string(sizeof(T) * 8) + "-bit whole number (" + std::to_string(std::numeric_limits<T>::min()) +
           ".." + std::to_string(std::numeric_limits<T>::max()) + ")";
  }
}
}  // namespace codec_detail

// A JSON number as T when T can hold it exactly enough: a whole number within T's range for
// integers (never wrapped), a finite value within T's range for floating point. False with
// `why` set otherwise.
template <class T>
bool NumberInRange(const Json& v, T& out, std::string& why) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "NumberInRange: T must be a number type");
  if (!v.is_number()) return why = std::string("expected a number, got ") + v.dump(), false;
  if constexpr (std::is_integral_v<T>) {
    if (!v.is_number_integer()) return why = "expected a whole number, got " + v.dump(), false;
    // Whole numbers arrive as uint64 (at least 0) or int64 (below 0).
    bool fits;
    if (v.is_number_unsigned())
      fits = v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    else if constexpr (std::is_signed_v<T>)
      fits = v.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min());
    else
      fits = v.get<int64_t>() >= 0;
    if (!fits) return why = "number " + v.dump() + " is outside the range of " + codec_detail::RangeName<T>(), false;
    out = v.is_number_unsigned() ? static_cast<T>(v.get<uint64_t>()) : static_cast<T>(v.get<int64_t>());
  } else {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      return why = "number " + v.dump() + " is outside the range of " + codec_detail::RangeName<T>(), false;
    out = static_cast<T>(d);
  }
  return true;
}

namespace codec_detail {
inline bool ReadFloats(const Json& v, float* out, size_t n, ReadContext& ctx) {
  if (!v.is_array() || v.size() != n) {
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers, got " + v.dump());
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) {
      ctx.Fail("expected an array of " + std::to_string(n) + " numbers, got " + v.dump());
      return false;
    }
    std::string why;
    if (!NumberInRange(v[i], out[i], why)) return ctx.Fail("[" + std::to_string(i) + "]: " + why), false;
  }
  return true;
}
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& v, bool& out, ReadContext& ctx) {
    if (!v.is_boolean()) return ctx.Fail(std::string("expected true or false, got ") + v.dump()), false;
    out = v.get<bool>();
    return true;
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& v, T& out, ReadContext& ctx) {
    std::string why;
    if (!NumberInRange(v, out, why)) return ctx.Fail(why), false;
    return true;
  }
  static Json Write(const T& v, WriteContext&) { return v; }
};

namespace codec_detail {
// "Calm (0), Busy (1), Wild (2)": an enumeration's names and numbers, for refusals.
template <class T>
std::string EnumChoices() {
  std::string out;
  for (const EnumName<T>& e : EnumNames<T>::list)
    out += (out.empty() ? "" : ", ") + std::string(e.name) + " (" + std::to_string(static_cast<int64_t>(e.value)) + ")";
  return out;
}
template <class T>
bool ReadEnumName(const Json& v, T& out, ReadContext& ctx) {
  if (EnumValueOf(std::string_view(v.get_ref<const std::string&>()), out)) return true;
  ctx.Fail("unknown name " + ShownForLine(v) + " (the names are " + EnumChoices<T>() + ")");
  return false;
}
}  // namespace codec_detail

// Enumerations: a name of the enumeration's list (EnumNames.h) or its number; for a set of flags
// also a combination of the listed numbers, or a list of names. They are written as numbers.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static_assert(requires { EnumNames<T>::list; },
                "a field of enumeration type needs EnumNames<T> declared beside the enumeration");
  static constexpr bool kFlags = requires { EnumNames<T>::flags; };
  static bool Read(const Json& v, T& out, ReadContext& ctx) {
    if (v.is_string()) return codec_detail::ReadEnumName(v, out, ctx);
    if constexpr (kFlags) {
      if (v.is_array()) {
        int64_t bits = 0;
        for (size_t i = 0; i < v.size(); ++i) {
          T flag{};
          if (!v[i].is_string() || !codec_detail::ReadEnumName(v[i], flag, ctx)) {
            if (!v[i].is_string()) ctx.Fail("expected a flag name, got " + ShownForLine(v[i]));
            ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
            return false;
          }
          bits |= static_cast<int64_t>(flag);
        }
        out = static_cast<T>(bits);
        return true;
      }
    }
    if (!v.is_number_integer()) {
      const char* expected =
          kFlags ? "expected flag names or a whole number (flags)" : "expected a name or a whole number (enumeration)";
      ctx.Fail(std::string(expected) + ", got " + ShownForLine(v));
      return false;
    }
    int64_t n = 0;
    std::string why;
    if (!NumberInRange(v, n, why)) return ctx.Fail(why), false;
    if constexpr (kFlags) {
      int64_t all = 0;
      for (const EnumName<T>& e : EnumNames<T>::list) all |= static_cast<int64_t>(e.value);
      if (n < 0 || (n & ~all) != 0)
        return ctx.Fail("flags " + std::to_string(n) + " are not a combination of the flags " + std::to_string(all)),
               false;
    } else {
      bool listed = false;
      for (const EnumName<T>& e : EnumNames<T>::list) listed = listed || static_cast<int64_t>(e.value) == n;
      if (!listed)
        return ctx.Fail("enumeration value " + std::to_string(n) + " is not one of " + codec_detail::EnumChoices<T>()),
               false;
    }
    out = static_cast<T>(n);
    return true;
  }
  static Json Write(const T& v, WriteContext&) { return static_cast<int64_t>(v); }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& v, std::string& out, ReadContext& ctx) {
    if (!v.is_string()) return ctx.Fail("expected a string, got " + v.dump()), false;
    out = v.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<Vector2> {
  static bool Read(const Json& v, Vector2& out, ReadContext& ctx) { return codec_detail::ReadFloats(v, &out.x, 2, ctx); }
  static Json Write(const Vector2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
  static bool Read(const Json& v, Vector3& out, ReadContext& ctx) { return codec_detail::ReadFloats(v, &out.x, 3, ctx); }
  static Json Write(const Vector3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
// Colours and 4-vectors: [r, g, b, a].
template <>
struct FieldCodec<Vector4> {
  static bool Read(const Json& v, Vector4& out, ReadContext& ctx) { return codec_detail::ReadFloats(v, &out.x, 4, ctx); }
  static Json Write(const Vector4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
  static bool Read(const Json& v, Quaternion& out, ReadContext& ctx) {
    Vector3 e;
    if (!codec_detail::ReadFloats(v, &e.x, 3, ctx)) return false;
    out = Math::Euler(e);
    return true;
  }
  static Json Write(const Quaternion& q, WriteContext&) {
    Vector3 e = Math::EulerAngles(q);
    return Json::array({e.x, e.y, e.z});
  }
};

// Curves: "linear", "easeInOut", or {"keys": [[time, value, inTangent, outTangent], ...]}.
template <>
struct FieldCodec<AnimationCurve> {
  static bool Read(const Json& v, AnimationCurve& out, ReadContext& ctx);
  static Json Write(const AnimationCurve& c, WriteContext&);
};

template <>
struct FieldCodec<Handle<GameObject>> {
  static bool Read(const Json& v, Handle<GameObject>& out, ReadContext& ctx) {
    GameObject* o = nullptr;
    if (!ctx.ResolveObject(v, o)) return false;
    out = o;
    return true;
  }
  static Json Write(const Handle<GameObject>& h, WriteContext& ctx) { return ctx.RefToObject(h.Get()); }
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& v, Handle<T>& out, ReadContext& ctx) {
    Component* c = nullptr;
    auto pick = [](GameObject& o, int index) -> Component* {
      auto all = o.GetComponents<T>();
      return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
    };
    if (!ctx.ResolveComponent(v, pick, ComponentTypeLabel(std::type_index(typeid(T))), c)) return false;
    out = static_cast<T*>(c);
    return true;
  }
  static Json Write(const Handle<T>& h, WriteContext& ctx) {
    T* target = h.Get();
    int index = -1;
    if (target && target->gameObject()) {
      auto all = target->gameObject()->template GetComponents<T>();
      for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == target) index = static_cast<int>(i);
    }
    return ctx.RefToComponent(index >= 0 ? target : nullptr, index);
  }
};

template <>
struct FieldCodec<PrefabRef> {
  static bool Read(const Json& v, PrefabRef& out, ReadContext& ctx) { return ctx.ResolvePrefab(v, out); }
  static Json Write(const PrefabRef& p, WriteContext& ctx) { return ctx.RefToPrefab(p); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
    if (!v.is_array()) return ctx.Fail("expected an array, got " + v.dump()), false;
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      if (!FieldCodec<T>::Read(v[i], items[i], ctx)) {
        ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
        return false;
      }
    }
    out = std::move(items);
    return true;
  }
  static Json Write(const std::vector<T>& items, WriteContext& ctx) {
    Json a = Json::array();
    for (auto& i : items) a.push_back(FieldCodec<T>::Write(i, ctx));
    return a;
  }
};

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, ReadContext&)> read;
  std::function<Json(const Component&, WriteContext&)> write;
};

// A named operation that data (animation clip events) may call on a component.
struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Checks of a finished object read from a file: "" when it is fine, else what is wrong (the
  // reader refuses the file with that line).
  std::vector<std::function<std::string(const Component&)>> checks;
  // Shares of a budget one file's components must keep within together (see TypeBuilder::Budget).
  struct Budget {
    std::string what;  // names the budget; types naming the same one share it
    double limit;
    std::function<double(const Component&)> cost;
  };
  std::vector<Budget> budgets;
  const FieldInfo* FindField(const std::string& field) const {
    for (auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
  const OperationInfo* FindOperation(const std::string& operation) const {
    for (auto& o : operations)
      if (o.name == operation) return &o;
    return nullptr;
  }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : _type(type) {}
  // Declares a tuning field stored in the member `member`.
  template <class F>
  TypeBuilder& Field(const std::string& name, F T::*member) {
    _type.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const Json& v, ReadContext& ctx) {
          return FieldCodec<F>::Read(v, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& c, WriteContext& ctx) {
          return FieldCodec<F>::Write(static_cast<const T&>(c).*member, ctx);
        }});
    return *this;
  }
  // A field read and written through functions (for properties with a setter).
  template <class F>
  TypeBuilder& Property(const std::string& name, std::function<F(const T&)> get, std::function<void(T&, const F&)> set) {
    _type.fields.push_back(FieldInfo{
        name,
        [set](Component& c, const Json& v, ReadContext& ctx) {
          F value{};
          if (!FieldCodec<F>::Read(v, value, ctx)) return false;
          set(static_cast<T&>(c), value);
          return true;
        },
        [get](const Component& c, WriteContext& ctx) { return FieldCodec<F>::Write(get(static_cast<const T&>(c)), ctx); }});
    return *this;
  }
  // Limits the numbers a file may give the field declared last (both ends allowed), for fields
  // whose setter holds its callers to a range; for a vector or a list, each of its numbers.
  template <class N>
  TypeBuilder& Range(N min, N max) {
    FieldInfo& field = _type.fields.back();
    field.read = [inner = field.read, min, max](Component& c, const Json& v, ReadContext& ctx) {
      auto outside = [&](const Json& n) {
        return n.is_number() && !(n.get<double>() >= double(min) && n.get<double>() <= double(max));
      };
      auto refuse = [&](const std::string& at, const Json& n) {
        ctx.Fail(at + "number " + n.dump() + " is outside " + Json(min).dump() + ".." + Json(max).dump());
        return false;
      };
      if (outside(v)) return refuse("", v);
      if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i)
          if (outside(v[i])) return refuse("[" + std::to_string(i) + "]: ", v[i]);
      return inner(c, v, ctx);
    };
    return *this;
  }
  // Declares the type's share of a budget that all the components of one file keep within
  // together: each adds `cost` under `what`, and the reader refuses the file whose total passes
  // `limit` (one line naming the component that passed it).
  TypeBuilder& Budget(std::string what, double limit, std::function<double(const T&)> cost) {
    _type.budgets.push_back(
        {std::move(what), limit, [cost](const Component& c) { return cost(static_cast<const T&>(c)); }});
    return *this;
  }
  // Declares a check the reader runs once the object is built and its fields set: "" when the
  // component is fine, else the reason to refuse the file.
  TypeBuilder& Check(std::function<std::string(const T&)> check) {
    _type.checks.push_back([check](const Component& c) { return check(static_cast<const T&>(c)); });
    return *this;
  }
  // Declares an operation that animation clip events may call by name. `method` may belong to a
  // base class; virtual methods dispatch as usual.
  template <class B>
  TypeBuilder& Operation(const std::string& name, void (B::*method)()) {
    static_assert(std::is_base_of_v<B, T>, "Operation: the method must belong to the type or a base of it");
    _type.operations.push_back(OperationInfo{name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }

 private:
  ComponentType& _type;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  // Registers T under `name` with the fields its static Reflect(TypeBuilder<T>&) declares.
  // Registering the same type again is a no-op, so folders may register idempotently.
  template <class T>
  void Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must derive from Component");
    if (Find(std::type_index(typeid(T)))) return;
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = std::type_index(typeid(T));
    type->create = []() -> std::unique_ptr<Component> { return Component::Make<T>(); };
    if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
      TypeBuilder<T> builder(*type);
      T::Reflect(builder);
    }
    Add(std::move(type));
  }
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  void Add(std::unique_ptr<ComponentType> type);
  std::vector<std::unique_ptr<ComponentType>> _types;
  std::unordered_map<std::string, ComponentType*> _byName;
  std::unordered_map<std::type_index, ComponentType*> _byType;
};
