/*
 * Turns game objects into a JSON document and lays that document out as indented text. Writer
 * works in three passes whose order matters: Collect gives each object a candidate id, WriteObject
 * builds the JSON while field writers call back to turn references into ids, and InjectIds adds
 * the ids that were asked for. The passes share the id map and the set of referenced objects, so
 * one Writer serves one document. A reference leaving the written objects becomes null with a
 * warning or, when cloning, a numbered entry in the externals.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneFile.h"
#include "engine/ShortestNumber.h"

namespace {

std::vector<const GameObject*> LivingChildren(const GameObject& o) {
  std::vector<const GameObject*> out;
  for (auto& c : o.children())
    if (c->IsAlive()) out.push_back(c.get());
  return out;
}

// Writes objects and turns references into ids. Every written object gets a candidate id; only
// those something refers to keep it in the output.
class Writer : public WriteContext {
 public:
  explicit Writer(CloneExternals* externals) : _externals(externals) {}

  // Must run over every root before the first WriteObject: RefToObject treats an object missing
  // from _idOf as outside the document, so a reference to a root collected later would be lost.
  void Collect(const GameObject& o) {
    _idOf[&o] = UniqueId(o.name);
    for (const GameObject* c : LivingChildren(o)) Collect(*c);
  }

  Json WriteObject(const GameObject& o) {
    Json node = Json::object();
    node["name"] = o.name;
    if (o.tag != "Untagged") node["tag"] = o.tag;
    if (o.layer != 0) {
      const auto& names = ProjectSettings::Current().layerNames;
      // The range test comes first because it guards the array access. A layer out of range or
      // without a name keeps its number, so an unnamed layer 9 is written as 9.
      bool named = o.layer >= 0 && o.layer < ProjectSettings::kLayerCount && !names[static_cast<size_t>(o.layer)].empty();
      node["layer"] = named ? Json(names[static_cast<size_t>(o.layer)]) : Json(o.layer);
    }
    if (!o.activeSelf()) node["active"] = false;
    // Only what differs from the defaults, to keep written files short.
    const Transform& t = o.transform();
    Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    Json transform = Json::object();
    if (p != Vector3(0.0f)) transform["position"] = {p.x, p.y, p.z};
    if (t.localRotation() != Math::Identity) transform["rotation"] = {e.x, e.y, e.z};
    if (s != Vector3(1.0f)) transform["scale"] = {s.x, s.y, s.z};
    if (!transform.empty()) node["transform"] = std::move(transform);

    Json components = Json::array();
    // Names the object in RefToObject's warning. Children are written after the component loop, so
    // the recursion cannot change it while this object's fields are still being written.
    _writing = &o;
    for (auto& c : o.components()) {
      if (!c->IsAlive()) continue;
      const Component& component = *c;
      const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(component)));
      if (!type) {
        Debug::LogWarning("SceneWriter: object \"" + o.name + "\": a " + ComponentTypeLabel(typeid(component)) +
                          " is not a registered component type and is left out");
        continue;
      }
      Json entry = {{"type", type->name}};
      if (!c->enabled()) entry["enabled"] = false;
      if (!type->fields.empty()) {
        Json fields = Json::object();
        // Field writers get this Writer as their context; the references they hold come back
        // through the RefTo methods, which is how _referenced and prefabs fill up.
        for (auto& f : type->fields) fields[f.name] = f.write(*c, *this);
        entry["fields"] = std::move(fields);
      }
      components.push_back(std::move(entry));
    }
    if (!components.empty()) node["components"] = std::move(components);

    Json children = Json::array();
    for (const GameObject* c : LivingChildren(o)) children.push_back(WriteObject(*c));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
  }

  // Adds "id" to the descriptions of referenced objects; `node` mirrors `o`.
  void InjectIds(const GameObject& o, Json& node) {
    // Needs all roots written first, since a later object may refer to an earlier one whose JSON
    // is already built.
    if (_referenced.count(&o)) node["id"] = _idOf[&o];
    auto children = LivingChildren(o);
    // Index i matches because WriteObject went through the same LivingChildren; an object dying
    // between the two passes would shift ids onto the wrong nodes. Without living children the
    // loop never touches node["children"], so no empty key appears.
    for (size_t i = 0; i < children.size(); ++i) InjectIds(*children[i], node["children"][i]);
  }

  Json RefToObject(const GameObject* o) override {
    if (!o) return nullptr;
    if (auto it = _idOf.find(o); it != _idOf.end()) {
      _referenced.insert(o);
      return {{"ref", it->second}};
    }
    if (_externals) {
      // emplace keeps the index of an object seen before, so repeats share a slot: starting from
      // empty externals, references to A, B and A give "@0", "@1" and "@0", with two entries
      // added.
      auto [at, added] = _externalIndex.emplace(o, _externals->objects.size());
      if (added) _externals->objects.emplace_back(const_cast<GameObject*>(o));
      return {{"ref", "@" + std::to_string(at->second)}};
    }
    Debug::LogWarning("SceneWriter: object \"" + (_writing ? _writing->name : std::string()) + "\" refers to \"" +
                      o->name + "\", which is not among the written objects; the reference is written as null");
    return nullptr;
  }

  Json RefToComponent(const Component* c, int index) override {
    if (!c || !c->gameObject()) return nullptr;
    Json ref = RefToObject(c->gameObject());
    if (ref.is_null()) return ref;
    // A component at index 0 is written without the key, in the same form as a reference to its
    // object.
    if (index > 0) ref["index"] = index;
    return ref;
  }

  Json RefToPrefab(const PrefabRef& p) override {
    if (!p) return nullptr;
    if (_externals) {
      auto [at, added] = _prefabIndex.emplace(p.get(), _externals->prefabs.size());
      if (added) _externals->prefabs.push_back(p);
      return {{"prefab", "@" + std::to_string(at->second)}};
    }
    if (!p->shared) {
      // A prefab of some scene file travels with this document, with its neighbours (its
      // nested instances may name them).
      if (p->siblings)
        for (auto& [name, description] : p->siblings->items()) Keep(name, description);
      Keep(p->name, p->description);
    }
    return {{"prefab", p->name}};
  }

  Json prefabs = Json::object();  // the "prefabs" section the written objects need

 private:
  // Leading @ signs are dropped so that no id can be mistaken for the "@0" form of an external.
  // Objects named "Lamp", "Lamp", "@a/b" and "@" get "Lamp", "Lamp #2", "a_b" and "object".
  std::string UniqueId(const std::string& name) {
    std::string base = name;
    for (char& ch : base)
      if (ch == '/') ch = '_';
    while (!base.empty() && base.front() == '@') base.erase(base.begin());
    if (base.empty()) base = "object";
    std::string id = base;
    for (int n = 2; !_usedIds.insert(id).second; ++n) id = base + " #" + std::to_string(n);
    return id;
  }

  void Keep(const std::string& name, const Json& description) {
    auto it = prefabs.find(name);
    if (it == prefabs.end())
      prefabs[name] = description;
    else if (*it != description)
      Debug::LogWarning("SceneWriter: two different prefabs are called \"" + name + "\"; the first one is written");
  }

  CloneExternals* _externals;  // not owned; null when writing a file
  const GameObject* _writing = nullptr;
  std::unordered_map<const GameObject*, std::string> _idOf;
  std::unordered_set<std::string> _usedIds;
  std::unordered_set<const GameObject*> _referenced;
  std::unordered_map<const GameObject*, size_t> _externalIndex;
  std::unordered_map<const Prefab*, size_t> _prefabIndex;
};

// Shortest text that reads back to the same value; floats (what components hold) as floats.
std::string NumberText(const Json& v) {
  if (!v.is_number_float()) return v.dump();
  double d = v.get<double>();
  if (!std::isfinite(d)) return "null";
  // A float held as a double shows extra digits: 0.1f is stored as 0.10000000149011612, survives
  // the trip through float and is written as 0.1. The double 0.1 does not survive it, so it takes
  // the double path and is not rounded to a float.
  float f = static_cast<float>(d);
  return static_cast<double>(f) == d ? ShortestText(f) : ShortestText(d);
}

// Keys of objects in reading order: who it is, where it is, what it has.
std::vector<std::string> OrderedKeys(const Json& object) {
  static const std::vector<std::string> first = {"id",        "name",       "prefab",   "tag",  "layer",
                                                 "active",    "transform",  "position", "rotation", "scale",
                                                 "type",      "enabled",    "fields",   "components", "children",
                                                 "overrides", "objects",    "prefabs"};
  std::vector<std::string> keys;
  for (auto& k : first)
    if (object.contains(k)) keys.push_back(k);
  for (auto& [k, value] : object.items()) {
    (void)value;
    if (std::find(first.begin(), first.end(), k) == first.end()) keys.push_back(k);
  }
  return keys;
}

void PutText(const Json& v, int depth, std::string& out) {
  const std::string pad(static_cast<size_t>(depth + 1) * 2, ' '), closePad(static_cast<size_t>(depth) * 2, ' ');
  if (v.is_object() && !v.empty()) {
    out += "{\n";
    auto keys = OrderedKeys(v);
    for (size_t i = 0; i < keys.size(); ++i) {
      out += pad + Json(keys[i]).dump() + ": ";
      PutText(v[keys[i]], depth + 1, out);
      out += i + 1 < keys.size() ? ",\n" : "\n";
    }
    out += closePad + "}";
  } else if (v.is_array() && !v.empty()) {
    // An array of plain values stays on one line, as [0, 1.5, 0]; a single nested array or object
    // puts each element on its own line. Empty arrays and objects reach the dump() below and come
    // out as [] and {}.
    bool flat = std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_primitive(); });
    out += flat ? "[" : "[\n";
    for (size_t i = 0; i < v.size(); ++i) {
      if (!flat) out += pad;
      PutText(v[i], depth + 1, out);
      if (i + 1 < v.size()) out += flat ? ", " : ",\n";
    }
    out += flat ? "]" : "\n" + closePad + "]";
  } else if (v.is_number()) {
    out += NumberText(v);
  } else {
    out += v.dump();
  }
}

}  // namespace

std::string SceneWriter::ToText(const Json& document) {
  std::string out;
  PutText(document, 0, out);
  return out + "\n";
}

Json SceneWriter::Write(const std::vector<const GameObject*>& roots) {
  Writer writer(nullptr);
  for (const GameObject* r : roots) writer.Collect(*r);
  Json objects = Json::array();
  for (const GameObject* r : roots) objects.push_back(writer.WriteObject(*r));
  for (size_t i = 0; i < roots.size(); ++i) writer.InjectIds(*roots[i], objects[i]);
  Json document = {{"objects", std::move(objects)}};
  if (!writer.prefabs.empty()) document["prefabs"] = writer.prefabs;
  return document;
}

Json SceneWriter::Write(const Scene& scene) {
  std::vector<const GameObject*> roots;
  for (auto& r : scene.roots())
    if (r->IsAlive()) roots.push_back(r.get());
  return Write(roots);
}

bool SceneWriter::WriteFile(const Scene& scene, const std::string& path) {
  // Binary mode keeps line ends as a bare newline on Windows too, so the same scene gives the same
  // bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << ToText(Write(scene));
  if (!out) {
    Debug::LogError(path + ": cannot write the scene file");
    return false;
  }
  return true;
}

// No prefabs section has to be returned: with externals set, RefToPrefab hands out a numbered
// entry before Keep is reached.
Json SceneWriter::WriteForClone(const GameObject& root, CloneExternals& externals) {
  Writer writer(&externals);
  writer.Collect(root);
  Json node = writer.WriteObject(root);
  writer.InjectIds(root, node);
  return node;
}
