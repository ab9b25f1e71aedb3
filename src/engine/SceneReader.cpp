/*
 * Turns scene JSON into trees of detached GameObjects, for a whole file, a single prefab or a
 * copy. The entry points at the end differ in the Scope they open; from there a Builder runs
 * BuildObject, then ApplyFields, then RunChecks, and the order matters because BuildObject only
 * queues what the later steps consume. BuildObject calls itself for children and, under a fresh
 * Scope, for prefab instances. While fields are read, a ScopeContext turns ids and prefab names
 * into pointers using the job's Scope. The Builder keeps scopes, jobs and the first error; a
 * ReadBudget outside it can span several.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneFile.h"

// Reading happens in two passes. The first builds every object and component of the file
// (prefab instances included) as detached objects and records, per component, the JSON of its
// fields. The second sets the fields, so a reference may point to any object of the file, before
// or after the one that holds it. Any failure stops the read with one line; the half-built
// objects are simply dropped, and since nothing was live no moment ever ran.

namespace {


std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The ids and references of one file, or of one prefab instance inside it (a prefab's ids are
// its own; the file sees them as "<instance id>/<inner id>").
struct Scope {
  std::string prefix;  // starts every error line of this scope: file, then the instance chain
  std::string file;    // the file the descriptions come from
  const char* unit;    // "file", "prefab" or "copy", for "no object with id ... in this <unit>"
  // Not owning: the pointers stay good only while the tree under construction is alive. Besides
  // the scope's own ids it holds the joined ids of those instances that were given an id.
  std::unordered_map<std::string, GameObject*> ids;
  std::shared_ptr<const Json> localPrefabs;  // the file's "prefabs" section, or null
  const CloneExternals* externals = nullptr;  // what a copy refers to outside itself
};

// One "fields" object waiting for ApplyFields, or one component waiting for RunChecks. The raw
// pointers are why the Builder must keep scopes and prefab descriptions alive until both have run.
struct FieldJob {
  Component* component;  // owned by an object of the build
  const Json* fields;    // inside a document that outlives the build
  Scope* scope;
  std::string where;  // `object "A": component "B": `
};

// Also caps the value below 2^30, so callers can take it as an int without overflow. An unsigned
// value too big for int64_t turns negative in the conversion and is refused: 18446744073709551615
// reads as -1.
bool IsWholeAtLeastZero(const Json& v) { return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 1 << 30; }

// Identifies a prefab for the recursion check. A shared "Door" gives "shared:Door" and one local
// to a.json gives "a.json#Door", so a local prefab may hold the shared one of the same name
// without looking like a cycle.
std::string PrefabKey(const Prefab& p) { return (p.shared ? std::string("shared:") : p.sourceFile + "#") + p.name; }

// On failure `out` may already hold the components read before the bad one, so callers must drop
// it when this returns false.
bool ReadVector3(const Json& v, Vector3& out, std::string& error) {
  if (!(v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())) {
    error = "expected an array of 3 numbers, got " + ShownForLine(v);
    return false;
  }
  // The shape is known to be right here; what can still fail is the range of one number, and the
  // error then starts with its position, such as "[1]: " for y.
  for (size_t i = 0; i < 3; ++i)
    if (!NumberInRange(v[i], out[static_cast<int>(i)], error)) return error = "[" + std::to_string(i) + "]: " + error, false;
  return true;
}

// What one read has built so far, prefab instances counted with all they hold; shared by the
// checks of a file's own prefabs and the build of its objects.
struct ReadBudget {
  size_t objects = 0;
  size_t components = 0;
  // Counts whole "fields" objects, from components and overrides alike, not the single fields
  // inside them.
  size_t fieldSets = 0;
};

class Builder {
 public:
  // The budget is borrowed, so it must outlive the Builder; passing the same one to several
  // Builders makes their counts add up.
  explicit Builder(ReadBudget& budget) : _budget(budget) {}
  // Empty until something fails. Once set it stays as it is, so callers copy it out after any step
  // that returned false or null.
  std::string error;
  std::vector<std::string> instanceStack;  // prefab keys being expanded, outermost first
  // Runs parallel to instanceStack and must be pushed and popped with it; it holds the plain names
  // shown in the "contains itself" message.
  std::vector<std::string> instanceNames;

  // Scopes are held by pointer and kept until the Builder goes, so the returned reference, and the
  // Scope pointers stored in jobs, survive later growth of the list.
  Scope& NewScope(std::string prefix, std::string file, const char* unit, std::shared_ptr<const Json> localPrefabs,
                  const CloneExternals* externals) {
    auto scope = std::make_unique<Scope>();
    scope->prefix = std::move(prefix);
    scope->file = std::move(file);
    scope->unit = unit;
    scope->localPrefabs = std::move(localPrefabs);
    scope->externals = externals;
    _scopes.push_back(std::move(scope));
    return *_scopes.back();
  }

  // Returns null once `error` is set. `parentPath` feeds the path shown in errors, and `slot`
  // (such as "objects[2]: ") is used only when the description is not even an object and so has no
  // name to show.
  std::unique_ptr<GameObject> BuildObject(const Json& d, Scope& s, const std::string& parentPath,
                                          const std::string& slot);
  bool ApplyFields();
  // Runs the checks component types declare on their finished objects (after ApplyFields).
  bool RunChecks();
  PrefabRef FindPrefab(const std::string& name, const Scope& s, std::string& err);

 private:
  friend class ScopeContext;
  // Keeps the first error, which is the most specific one, and returns false so that a caller can
  // fail in a single return statement.
  bool Fail(const Scope& s, const std::string& where, const std::string& what) {
    if (error.empty()) error = s.prefix + where + what;
    return false;
  }
  bool ReadComponents(const Json& list, GameObject& object, Scope& s, const std::string& where);
  bool ReadOverrides(const Json& list, GameObject& root, const Scope& inner, Scope& s, const std::string& where);
  bool ReadTransform(const Json& t, GameObject& object, const Scope& s, const std::string& where);

  // One more of `count` against `limit`; false (with the error line) once the file asks for more.
  bool Spend(size_t& count, size_t limit, const char* what, const Scope& s, const std::string& where) {
    if (++count <= limit) return true;
    return Fail(s, where, "the file builds more than " + std::to_string(limit) + " " + what +
                              " (prefab instances count with everything they hold)");
  }

  // Counts carry over from earlier Builders given the same budget, so a new Builder does not start
  // from zero.
  ReadBudget& _budget;
  std::vector<std::unique_ptr<Scope>> _scopes;
  // Applied in the order they were queued, which is what lets an override win over the prefab's
  // own value.
  std::vector<FieldJob> _jobs;
  std::vector<FieldJob> _checks;  // components whose type declares checks (fields unused)
  // A job's `fields` points straight into a prefab's description, so dropping the reference before
  // ApplyFields has run would leave it dangling.
  std::vector<PrefabRef> _keepAlive;  // prefabs whose descriptions jobs point into
  // Keyed by the address of the "prefabs" section plus the name. The stored prefab holds that
  // section as its siblings, so the address cannot be reused while the entry exists.
  std::map<std::pair<const Json*, std::string>, PrefabRef> _localRefs;
};

// Resolves references while one component's fields are read.
class ScopeContext : public ReadContext {
 public:
  // Made anew for each field, so the error it collects belongs to that field alone.
  ScopeContext(Builder& builder, const Scope& scope) : _builder(builder), _scope(scope) {}

  bool ResolveObject(const Json& v, GameObject*& out) override {
    // Null is a valid value that clears the reference; it is not reported as a missing object.
    if (v.is_null()) return out = nullptr, true;
    if (!v.is_object() || !v.contains("ref") || v.size() != 1) {
      Fail("expected an object reference {\"ref\": \"<id>\"} or null, got " + ShownForLine(v));
      return false;
    }
    return Lookup(v["ref"], out);
  }

  // `pick` returns the index-th matching component of an object, or null when there are not that
  // many. The type is known only to the caller, so this method handles the JSON shape, the index
  // and the error text.
  bool ResolveComponent(const Json& v, const std::function<Component*(GameObject&, int)>& pick,
                        const std::string& typeLabel, Component*& out) override {
    if (v.is_null()) return out = nullptr, true;
    // With two keys the second has to be "index"; a misspelt one makes the whole reference
    // malformed instead of silently picking component 0.
    bool shaped = v.is_object() && v.contains("ref") && (v.size() == 1 || (v.size() == 2 && v.contains("index")));
    if (!shaped) {
      Fail("expected a component reference {\"ref\": \"<id>\"} or {\"ref\": \"<id>\", \"index\": n} or null, got " +
           ShownForLine(v));
      return false;
    }
    int index = 0;
    if (v.contains("index")) {
      if (!IsWholeAtLeastZero(v["index"])) {
        Fail("\"index\" must be a whole number of at least 0, got " + ShownForLine(v["index"]));
        return false;
      }
      index = v["index"].get<int>();
    }
    GameObject* object = nullptr;
    if (!Lookup(v["ref"], object)) return false;
    if (!object) return out = nullptr, true;  // a copy's outside target that is gone
    out = pick(*object, index);
    // Counting with `pick` itself keeps the message in step with the search. For index 5 on an
    // object with two matches the line ends in "at index 5 (it has 2)"; with no match at all the
    // index is left out.
    if (!out) {
      int count = 0;
      while (pick(*object, count)) ++count;
      Fail("object " + QuotedForLine(object->name) + " (id " + QuotedForLine(v["ref"].get<std::string>()) + ") has " +
           (count == 0 ? "no " + typeLabel + " component"
                       : "no " + typeLabel + " component at index " + std::to_string(index) + " (it has " +
                             std::to_string(count) + ")"));
      return false;
    }
    return true;
  }

  bool ResolvePrefab(const Json& v, PrefabRef& out) override {
    if (v.is_null()) return out = nullptr, true;
    if (!v.is_object() || v.size() != 1 || !v.contains("prefab") || !v["prefab"].is_string()) {
      Fail("expected a prefab reference {\"prefab\": \"<name>\"} or null, got " + ShownForLine(v));
      return false;
    }
    std::string name = v["prefab"].get<std::string>();
    // In a copy, "@3" means entry 3 of the externals' prefab list, which is how it names a prefab
    // without a lookup. A number past the end falls through to the search by name.
    if (_scope.externals && !name.empty() && name[0] == '@') {
      size_t n = std::strtoul(name.c_str() + 1, nullptr, 10);
      if (n < _scope.externals->prefabs.size()) return out = _scope.externals->prefabs[n], true;
    }
    std::string err;
    out = _builder.FindPrefab(name, _scope, err);
    if (!out) Fail(err);
    return out != nullptr;
  }

 private:
  bool Lookup(const Json& ref, GameObject*& out) {
    if (!ref.is_string()) {
      Fail("\"ref\" must be an object id (a string), got " + ShownForLine(ref));
      return false;
    }
    std::string id = ref.get<std::string>();
    // "@n" picks entry n of the outside objects of a copy. BuildObject refuses ids that start with
    // '@', so this form cannot hide an object of the copy itself. Get() may give null, which still
    // counts as success and is what ResolveComponent checks for.
    if (_scope.externals && !id.empty() && id[0] == '@') {
      size_t n = std::strtoul(id.c_str() + 1, nullptr, 10);
      if (n < _scope.externals->objects.size()) return out = _scope.externals->objects[n].Get(), true;
    }
    // Complete by the time fields are read, since ApplyFields starts after the objects are built;
    // a miss here is a real error, not a forward reference.
    auto it = _scope.ids.find(id);
    if (it == _scope.ids.end()) {
      Fail("no object with id " + QuotedForLine(id) + " in this " + _scope.unit);
      return false;
    }
    out = it->second;
    return true;
  }

  Builder& _builder;
  const Scope& _scope;
};

// Serves both as the list of accepted keys and as the text of the "unknown key" error, so a key
// added here shows up in both. Its order is the order shown.
const std::vector<std::string>& ObjectKeys() {
  static const std::vector<std::string> keys = {"id",        "name",       "tag",      "layer",  "active",
                                                "transform", "components", "children", "prefab", "overrides"};
  return keys;
}

// Works outward from the object: validate keys, create it or expand its prefab, register its id,
// set its own values, then components, children and overrides. Values given beside "prefab" land
// on the finished copy and so replace what the prefab set, while components and children are added
// to those the prefab brought.
std::unique_ptr<GameObject> Builder::BuildObject(const Json& d, Scope& s, const std::string& parentPath,
                                                 const std::string& slot) {
  if (!d.is_object()) return Fail(s, slot, "expected an object description {...}, got " + ShownForLine(d)), nullptr;

  // The label errors use: the object's name, else its id, else its prefab.
  std::string label = "GameObject";
  // The types are tested here because the keys have not been validated yet; a "name" that is a
  // number is passed over for the label and reported further down.
  if (auto it = d.find("name"); it != d.end() && it->is_string())
    label = it->get<std::string>();
  else if (auto id = d.find("id"); id != d.end() && id->is_string())
    label = id->get<std::string>();
  else if (auto p = d.find("prefab"); p != d.end() && p->is_string())
    label = p->get<std::string>();
  // A child "Door" under "House" is shown as "House/Door". Names need not be unique, so the path
  // is for messages only and is not used for lookups.
  const std::string path = parentPath.empty() ? label : parentPath + "/" + label;
  const std::string where = "object " + QuotedForLine(path) + ": ";

  // Checked before anything is built, so a misspelt key fails the read instead of being ignored.
  for (auto& [key, value] : d.items()) {
    (void)value;
    if (std::find(ObjectKeys().begin(), ObjectKeys().end(), key) == ObjectKeys().end())
      return Fail(s, where, "unknown key " + QuotedForLine(key) + " (an object has " + JoinNames(ObjectKeys()) + ")"), nullptr;
  }
  // Guarantees that `inner` is set when ReadOverrides dereferences it at the end.
  if (d.contains("overrides") && !d.contains("prefab"))
    return Fail(s, where, "\"overrides\" only applies to a prefab instance (add \"prefab\")"), nullptr;
  if (auto it = d.find("name"); it != d.end() && !it->is_string())
    return Fail(s, where, "field \"name\": expected a string, got " + ShownForLine(*it)), nullptr;

  // The object itself: a fresh one, or a copy of a prefab with its own scope of ids.
  std::unique_ptr<GameObject> object;
  // Stays null for a plain object; for an instance it is the scope that holds the prefab's own
  // ids.
  Scope* inner = nullptr;
  if (auto it = d.find("prefab"); it != d.end()) {
    if (!it->is_string()) return Fail(s, where, "field \"prefab\": expected a prefab name, got " + ShownForLine(*it)), nullptr;
    std::string name = it->get<std::string>(), err;
    PrefabRef prefab = FindPrefab(name, s, err);
    if (!prefab) return Fail(s, where, "field \"prefab\": " + err), nullptr;
    std::string key = PrefabKey(*prefab);
    // Bounds the recursion for long chains of different prefabs, which the cycle check below would
    // let through.
    if (instanceStack.size() >= static_cast<size_t>(ReadLimits::kMaxPrefabDepth))
      return Fail(s, where, "prefab " + QuotedForLine(name) + ": prefab instances nest more than " +
                                std::to_string(ReadLimits::kMaxPrefabDepth) + " deep"),
             nullptr;
    // With A holding B and B holding A, the stack is [A, B] when A comes up again, and the message
    // reads "contains itself (A > B > A)".
    if (std::find(instanceStack.begin(), instanceStack.end(), key) != instanceStack.end()) {
      std::string chain;
      for (auto& n : instanceNames) chain += n + " > ";
      return Fail(s, where, "prefab " + QuotedForLine(name) + " contains itself (" + chain + name + ")"), nullptr;
    }
    // Has to happen before the recursive build, which queues jobs that point into this
    // description.
    _keepAlive.push_back(prefab);
    // The new prefix begins with the current one plus this object, so an error deep inside nested
    // instances lists the whole chain. The siblings come from the prefab, so names inside it
    // resolve against its own file and not the one using it.
    inner = &NewScope(s.prefix + where + "prefab " + QuotedForLine(name) + ": " + (prefab->shared ? prefab->sourceFile + ": " : ""),
                      prefab->sourceFile, "prefab", prefab->siblings, nullptr);
    // On the stack only while the prefab's own description is expanded. The pops come before this
    // object's children are read, so children and later siblings may use the same prefab again.
    instanceStack.push_back(key);
    instanceNames.push_back(name);
    object = BuildObject(prefab->description, *inner, "", "");
    instanceStack.pop_back();
    instanceNames.pop_back();
    if (!object) return nullptr;
  } else {
    // An instance spends nothing at this level, because the recursive call has already counted its
    // root; spending here as well would count it twice.
    if (!Spend(_budget.objects, ReadLimits::kMaxObjects, "objects", s, where)) return nullptr;
    object = GameObject::CreateDetached();
  }

  if (auto it = d.find("id"); it != d.end()) {
    if (!it->is_string() || it->get<std::string>().empty())
      return Fail(s, where, "field \"id\": expected a non-empty string, got " + ShownForLine(*it)), nullptr;
    std::string id = it->get<std::string>();
    // Both characters are reserved: '/' joins instance and inner ids, '@' marks outside targets in
    // a copy. Allowing them would make such references ambiguous.
    if (id.find('/') != std::string::npos || id[0] == '@')
      return Fail(s, where, "field \"id\": " + QuotedForLine(id) + " may not contain '/' or start with '@'"), nullptr;
    // Registered before the children are built, so a child that repeats its parent's id is caught
    // too, and the error names whoever had the id first.
    auto [at, added] = s.ids.emplace(id, object.get());
    if (!added)
      return Fail(s, where, "duplicate id " + QuotedForLine(id) + " (also used by object " + QuotedForLine(at->second->name) + ")"), nullptr;
    // Makes the inner objects reachable from here: instance "house" whose prefab has "door/handle"
    // adds "house/door/handle". The names cannot clash, as `id` is new and holds no '/'. An
    // instance without an id exposes none of its inner objects.
    if (inner)
      for (auto& [innerId, o] : inner->ids) s.ids.emplace(id + "/" + innerId, o);
  }
  if (auto it = d.find("name"); it != d.end()) object->name = it->get<std::string>();
  if (auto it = d.find("tag"); it != d.end()) {
    if (!it->is_string()) return Fail(s, where, "field \"tag\": expected a tag name, got " + ShownForLine(*it)), nullptr;
    std::string tag = it->get<std::string>();
    if (!ProjectSettings::Current().HasTag(tag))
      return Fail(s, where, "field \"tag\": unknown tag " + QuotedForLine(tag) + " (tags are listed in project.json)"), nullptr;
    object->tag = tag;
  }
  if (auto it = d.find("layer"); it != d.end()) {
    if (it->is_number_integer()) {
      // Large unsigned values are cut to 1000 before the signed conversion so they cannot wrap;
      // 1000 is still outside the range, so they are refused, and the message shows the original
      // number.
      int64_t layer = it->is_number_unsigned() && it->get<uint64_t>() > 1000 ? 1000 : it->get<int64_t>();
      if (layer < 0 || layer >= ProjectSettings::kLayerCount)
        return Fail(s, where, "field \"layer\": layer number " + ShownForLine(*it) + " is outside 0..31"), nullptr;
      object->layer = static_cast<int>(layer);
    } else if (it->is_string()) {
      int layer = ProjectSettings::Current().NameToLayer(it->get<std::string>());
      if (layer < 0)
        return Fail(s, where, "field \"layer\": unknown layer " + ShownForLine(*it) + " (layers are named in project.json)"), nullptr;
      object->layer = layer;
    } else {
      return Fail(s, where, "field \"layer\": expected a layer name or number, got " + ShownForLine(*it)), nullptr;
    }
  }
  if (auto it = d.find("active"); it != d.end()) {
    if (!it->is_boolean()) return Fail(s, where, "field \"active\": expected true or false, got " + ShownForLine(*it)), nullptr;
    object->SetActive(it->get<bool>());
  }
  if (auto it = d.find("transform"); it != d.end() && !ReadTransform(*it, *object, s, where)) return nullptr;
  if (auto it = d.find("components"); it != d.end() && !ReadComponents(*it, *object, s, where)) return nullptr;
  if (auto it = d.find("children"); it != d.end()) {
    if (!it->is_array()) return Fail(s, where, "field \"children\": expected an array, got " + ShownForLine(*it)), nullptr;
    for (size_t i = 0; i < it->size(); ++i) {
      // Children written in this description belong to its scope even under a prefab instance, so
      // their ids and references are those of the surrounding file, not of the prefab.
      auto child = BuildObject((*it)[i], s, path, where + "children[" + std::to_string(i) + "]: ");
      if (!child) return nullptr;
      object->AddChild(std::move(child));
    }
  }
  // Comes last so that its jobs are queued after those of the prefab, and the later value wins in
  // ApplyFields.
  if (auto it = d.find("overrides"); it != d.end() && !ReadOverrides(*it, *object, *inner, s, where)) return nullptr;
  return object;
}

// Only keys that are present are set, so an instance that gives just "position" keeps the rotation
// and scale of its prefab.
bool Builder::ReadTransform(const Json& t, GameObject& object, const Scope& s, const std::string& where) {
  if (!t.is_object()) return Fail(s, where, "field \"transform\": expected {\"position\", \"rotation\", \"scale\"}, got " + ShownForLine(t));
  for (auto& [key, value] : t.items()) {
    Vector3 v;
    std::string err;
    if (key != "position" && key != "rotation" && key != "scale")
      return Fail(s, where, "field \"transform\": unknown key " + QuotedForLine(key) + " (a transform has position, rotation, scale)");
    if (!ReadVector3(value, v, err)) return Fail(s, where, "field \"transform\": " + QuotedForLine(key) + ": " + err);
    Transform& tr = object.transform();
    if (key == "position") tr.SetLocalPosition(v);
    if (key == "rotation") tr.SetLocalEulerAngles(v);
    if (key == "scale") tr.SetLocalScale(v);
  }
  return true;
}

bool Builder::ReadComponents(const Json& list, GameObject& object, Scope& s, const std::string& where) {
  if (!list.is_array()) return Fail(s, where, "field \"components\": expected an array, got " + ShownForLine(list));
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    // Errors name the slot by number until the type is known to be a string; after that `cwhere`
    // names the component instead.
    std::string slot = where + "components[" + std::to_string(i) + "]: ";
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return Fail(s, slot, "expected {\"type\": \"<component type>\", \"fields\": {...}}, got " + ShownForLine(c));
    std::string typeName = c["type"].get<std::string>();
    std::string cwhere = where + "component " + QuotedForLine(typeName) + ": ";
    for (auto& [key, value] : c.items()) {
      (void)value;
      if (key != "type" && key != "enabled" && key != "fields")
        return Fail(s, cwhere, "unknown key " + QuotedForLine(key) + " (a component has type, enabled, fields)");
    }
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) return Fail(s, cwhere, "unknown component type " + QuotedForLine(typeName));
    if (!Spend(_budget.components, ReadLimits::kMaxComponents, "components", s, cwhere)) return false;
    // The object owns the component from here on; the raw pointer is kept for the queued jobs.
    Component* component = object.AddComponent(type->create());
    // Queued even when there is no "fields" key, because default values have to pass the checks as
    // well.
    if (!type->checks.empty() || !type->budgets.empty()) _checks.push_back({component, nullptr, &s, cwhere});
    if (auto e = c.find("enabled"); e != c.end()) {
      if (!e->is_boolean()) return Fail(s, cwhere, "field \"enabled\": expected true or false, got " + ShownForLine(*e));
      component->SetEnabled(e->get<bool>());
    }
    if (auto f = c.find("fields"); f != c.end()) {
      if (!f->is_object()) return Fail(s, cwhere, "\"fields\": expected an object, got " + ShownForLine(*f));
      if (!Spend(_budget.fieldSets, ReadLimits::kMaxFieldSets, "field sets", s, cwhere)) return false;
      // Only the address is stored: references cannot be resolved yet, since later objects may
      // still add ids.
      _jobs.push_back({component, &*f, &s, cwhere});
    }
  }
  return true;
}

// Queues extra field jobs for components that already exist; it creates none. A missing "target"
// means the instance's root. The jobs use the outer scope `s`, so a reference inside an override
// points to objects of the file that wrote it, while the target id is looked up in `inner`.
bool Builder::ReadOverrides(const Json& list, GameObject& root, const Scope& inner, Scope& s, const std::string& where) {
  if (!list.is_array()) return Fail(s, where, "field \"overrides\": expected an array, got " + ShownForLine(list));
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& o = list[i];
    std::string slot = where + "overrides[" + std::to_string(i) + "]: ";
    if (!o.is_object() || !o.contains("type") || !o["type"].is_string() || !o.contains("fields") ||
        !o["fields"].is_object())
      return Fail(s, slot, "expected {\"target\": \"<id in the prefab>\", \"type\": \"<component type>\", \"index\": n, "
                           "\"fields\": {...}} (target and index optional), got " + ShownForLine(o));
    for (auto& [key, value] : o.items()) {
      (void)value;
      if (key != "target" && key != "type" && key != "index" && key != "fields")
        return Fail(s, slot, "unknown key " + QuotedForLine(key) + " (an override has target, type, index, fields)");
    }
    GameObject* target = &root;
    if (auto t = o.find("target"); t != o.end()) {
      // A target that is not a string is treated like an unknown id, so both end in the same
      // error.
      auto found = t->is_string() ? inner.ids.find(t->get<std::string>()) : inner.ids.end();
      if (found == inner.ids.end()) return Fail(s, slot, "\"target\": no object with id " + ShownForLine(*t) + " in the prefab");
      target = found->second;
    }
    int index = 0;
    if (auto n = o.find("index"); n != o.end()) {
      if (!IsWholeAtLeastZero(*n)) return Fail(s, slot, "\"index\": expected a whole number of at least 0, got " + ShownForLine(*n));
      index = n->get<int>();
    }
    std::string typeName = o["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) return Fail(s, slot, "unknown component type " + QuotedForLine(typeName));
    Component* found = nullptr;
    int seen = 0;
    // Counts only components of exactly this type, not derived ones, since `seen` advances just
    // when the types match. For components A, B, A and index 1, the first A leaves seen at 1, B is
    // skipped and the second A is taken. Components the instance added to the root itself count
    // too.
    for (auto& c : target->components())
      if (const Component& component = *c; std::type_index(typeid(component)) == type->type && seen++ == index)
        found = c.get();
    if (!found)
      return Fail(s, slot, "prefab object " + QuotedForLine(target->name) + " has no component " + QuotedForLine(typeName) +
                               (index ? " at index " + std::to_string(index) : ""));
    if (!Spend(_budget.fieldSets, ReadLimits::kMaxFieldSets, "field sets", s, slot)) return false;
    _jobs.push_back({found, &o["fields"], &s, slot + "component " + QuotedForLine(typeName) + ": "});
  }
  return true;
}

// Must wait until the last root is built, or a reference to a later object would be reported as
// missing. It stops at the first bad field, leaving the components partly set, so callers have to
// discard the tree.
bool Builder::ApplyFields() {
  for (size_t j = 0; j < _jobs.size(); ++j) {
    const FieldJob& job = _jobs[j];
    // Looked up by the component's actual class, as the job does not carry its type name.
    const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*job.component)));
    for (auto& [key, value] : job.fields->items()) {
      const FieldInfo* field = type->FindField(key);
      if (!field) {
        std::vector<std::string> names;
        for (auto& f : type->fields) names.push_back(f.name);
        return Fail(*job.scope, job.where,
                    "field " + QuotedForLine(key) + ": unknown field" +
                        (names.empty() ? " (this type has no fields)" : " (fields: " + JoinNames(names) + ")"));
      }
      ScopeContext ctx(*this, *job.scope);
      // The reader may fail without leaving a message in the context, hence the fallback text.
      if (!field->read(*job.component, value, ctx))
        return Fail(*job.scope, job.where, "field " + QuotedForLine(key) + ": " + (ctx.error.empty() ? "invalid value" : ctx.error));
    }
  }
  return true;
}

// Runs on final values, overrides included, since a check may depend on several fields together.
bool Builder::RunChecks() {
  std::map<std::string, double> spent;  // per budget, over every component of this build
  for (const FieldJob& job : _checks) {
    const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*job.component)));
    for (auto& check : type->checks)
      if (std::string problem = check(*job.component); !problem.empty()) return Fail(*job.scope, job.where, problem);
    for (auto& budget : type->budgets) {
      // Keyed by the budget's label, so component types that use the same label draw on one total.
      double& total = spent[budget.what];
      const double cost = budget.cost(*job.component);
      // Negative costs become 0 so they cannot win back room, and infinity becomes 1e18. With a
      // limit of 10000, costs of 6000, -500 and 5000 give totals of 6000, 6000 and 11000, and the
      // error names the third component.
      total += std::clamp(std::isnan(cost) ? 0.0 : cost, 0.0, 1e18);  // (a broken cost spends nothing)
      if (total > budget.limit)
        return Fail(*job.scope, job.where,
                    "with this one the file's " + budget.what + " come to " +
                        std::to_string(static_cast<long long>(total)) + ", more than the " +
                        std::to_string(static_cast<long long>(budget.limit)) + " one file may have");
    }
  }
  return true;
}

// The file's own prefabs come first and so hide a shared one of the same name; the library is
// asked only when there is no local match. Returns null with `err` set, leaving the caller to add
// where it happened.
PrefabRef Builder::FindPrefab(const std::string& name, const Scope& s, std::string& err) {
  if (name.size() > ReadLimits::kMaxNameLength) {
    err = "a prefab name of " + std::to_string(name.size()) + " characters, more than the " +
          std::to_string(ReadLimits::kMaxNameLength) + " allowed";
    return nullptr;
  }
  if (!IsSafeAssetName(name)) {
    err = "prefab name " + QuotedForLine(name) + " may only hold letters, digits, '_', '-' and '/' (a path under prefabs/)";
    return nullptr;
  }
  if (s.localPrefabs && s.localPrefabs->contains(name)) {
    auto key = std::make_pair(s.localPrefabs.get(), name);
    // Handing back the earlier object means that repeated references within one build share a
    // single Prefab instead of copying the description each time.
    if (auto it = _localRefs.find(key); it != _localRefs.end()) return it->second;
    auto prefab = std::make_shared<Prefab>();
    prefab->name = name;
    prefab->description = (*s.localPrefabs)[name];
    prefab->sourceFile = s.file;
    // Lets this prefab name other prefabs of its file later, even after the document it was read
    // from is gone.
    prefab->siblings = s.localPrefabs;
    _localRefs[key] = prefab;
    return prefab;
  }
  return PrefabLibrary::Get(name, err);
}

}  // namespace

namespace {
// Declared ahead because ReadDocument tries out local prefabs with it before its definition
// appears.
std::unique_ptr<GameObject> BuildPrefabWithin(const Prefab& prefab, ReadBudget& budget, std::string& error);
}  // namespace

// The path doubles as the source name that starts the error lines. On failure `roots` is empty and
// `error` is set.
SceneReadResult SceneReader::ReadFile(const std::string& path) {
  SceneReadResult result;
  Json document;
  if (!ReadJsonFile(path, document, result.error)) return result;
  return ReadDocument(document, path);
}

SceneReadResult SceneReader::ReadText(const std::string& text, const std::string& source) {
  SceneReadResult result;
  Json document;
  if (!ParseJsonText(text, source, document, result.error)) return result;
  return ReadDocument(document, source);
}

// Both sections are optional, so an empty object {} is a valid scene with no roots.
SceneReadResult SceneReader::ReadDocument(const Json& document, const std::string& source) {
  SceneReadResult result;
  const std::string prefix = source + ": ";
  if (!document.is_object()) {
    result.error = prefix + "expected a scene {\"objects\": [...], \"prefabs\": {...}}, got " + ShownForLine(document);
    return result;
  }
  for (auto& [key, value] : document.items()) {
    (void)value;
    if (key != "objects" && key != "prefabs") {
      result.error = prefix + "unknown key " + QuotedForLine(key) + " (a scene file has \"objects\" and \"prefabs\")";
      return result;
    }
  }

  // The file's own prefabs: each must build on its own, even if nothing uses it yet.
  ReadBudget budget;
  std::shared_ptr<const Json> locals;
  if (auto it = document.find("prefabs"); it != document.end()) {
    if (!it->is_object()) {
      result.error = prefix + "\"prefabs\": expected an object of named prefabs, got " + ShownForLine(*it);
      return result;
    }
    // A copy held by shared pointer, since prefabs keep it as their siblings and may be held by
    // components long after `document` is gone.
    locals = std::make_shared<const Json>(*it);
    for (auto& [name, description] : locals->items()) {
      if (!IsSafeAssetName(name)) {
        result.error = prefix + "prefab " + QuotedForLine(name) + ": a prefab name may only hold letters, digits, '_', '-' and '/'";
        return result;
      }
      // Must stay alive through the call below, whose jobs point into its description.
      Prefab probe{name, description, source, locals, false};
      // The built object is dropped at once, but what it spent stays in the budget: three prefabs
      // of 10 objects use up 30 before the scene's own objects are counted, and instances of them
      // count again.
      if (!BuildPrefabWithin(probe, budget, result.error)) return result;
    }
  }

  // One Builder and one top scope serve all roots, so ids must be unique across the whole
  // "objects" array and references may cross from one root to another.
  Builder builder(budget);
  Scope& top = builder.NewScope(prefix, source, "file", locals, nullptr);
  if (auto it = document.find("objects"); it != document.end()) {
    if (!it->is_array()) {
      result.error = prefix + "\"objects\": expected an array of objects, got " + ShownForLine(*it);
      return result;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      auto object = builder.BuildObject((*it)[i], top, "", "objects[" + std::to_string(i) + "]: ");
      if (!object) {
        result.roots.clear();
        result.error = builder.error;
        return result;
      }
      result.roots.push_back(std::move(object));
    }
  }
  // RunChecks is skipped when ApplyFields fails. Either way the roots are cleared, so a caller
  // never receives a half-filled scene along with an error.
  if (!builder.ApplyFields() || !builder.RunChecks()) {
    result.roots.clear();
    result.error = builder.error;
  }
  return result;
}

namespace {
std::unique_ptr<GameObject> BuildPrefabWithin(const Prefab& prefab, ReadBudget& budget, std::string& error) {
  Builder builder(budget);
  // Seeding the stack with the prefab itself catches a self-reference at its first nested use, and
  // means the prefab counts as one level of the depth limit.
  builder.instanceStack.push_back(PrefabKey(prefab));
  builder.instanceNames.push_back(prefab.name);
  // A shared prefab is identified by its file alone; a local one also needs its name, since the
  // file may hold several.
  std::string prefix = prefab.sourceFile + ": " + (prefab.shared ? "" : "prefab " + QuotedForLine(prefab.name) + ": ");
  Scope& scope = builder.NewScope(prefix, prefab.sourceFile, "prefab", prefab.siblings, nullptr);
  auto object = builder.BuildObject(prefab.description, scope, "", "");
  if (!object || !builder.ApplyFields() || !builder.RunChecks()) {
    error = builder.error;
    return nullptr;
  }
  return object;
}
}  // namespace

std::unique_ptr<GameObject> SceneReader::BuildPrefab(const Prefab& prefab, std::string& error) {
  // Each call starts from zero, so the limits apply to one prefab build and not to the sum of
  // those made over time.
  ReadBudget budget;
  return BuildPrefabWithin(prefab, budget, error);
}

// Builds a copy from a description whose "@n" references point into `externals`, which must stay
// alive during the call. There are no local prefabs here, so a plain prefab name goes to the
// shared library.
std::unique_ptr<GameObject> SceneReader::BuildClone(const Json& description, const CloneExternals& externals,
                                                    const std::string& source, std::string& error) {
  ReadBudget budget;
  Builder builder(budget);
  Scope& scope = builder.NewScope(source + ": ", source, "copy", nullptr, &externals);
  auto object = builder.BuildObject(description, scope, "", "");
  if (!object || !builder.ApplyFields() || !builder.RunChecks()) {
    error = builder.error;
    return nullptr;
  }
  return object;
}
