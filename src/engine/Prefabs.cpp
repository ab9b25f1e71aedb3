#include "engine/Prefabs.h"

#include <unordered_map>

#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneFile.h"
#include "engine/World.h"

namespace {

// The shared prefabs one World read. A prefab is checked against the project's tags and layers,
// and each World loads its own project, so the cache is the World's; within it, entries are keyed
// by file path. `checking` holds the prefabs being checked right now: a prefab field may name a
// prefab that is still being checked (two templates that refer to each other), which is fine;
// nesting one in itself is caught by the reader.
struct SharedPrefabs {
  std::unordered_map<std::string, PrefabRef> cache;
  std::unordered_map<std::string, PrefabRef> checking;
};
std::unordered_map<std::string, PrefabRef>& Cache() { return WorldContext<SharedPrefabs>().cache; }
std::unordered_map<std::string, PrefabRef>& Checking() { return WorldContext<SharedPrefabs>().checking; }

// Creates a scene when none is active, so a root always has somewhere to go.
Scene& TargetScene() {
  World& world = World::Current();
  return world.activeScene() ? *world.activeScene() : world.CreateScene("Scene");
}

// Ownership moves into the parent or scene here; callers get back a plain pointer they must not
// delete.
GameObject* Place(std::unique_ptr<GameObject> root, Transform* parent) {
  if (parent) return parent->gameObject()->AddChild(std::move(root));
  return TargetScene().AddRoot(std::move(root));
}

// Sets the local pose that gives this world pose under `parent` (before the object goes live,
// so Awake already sees it in place).
void SetWorldPose(GameObject& object, Vector3 position, Quaternion rotation, Transform* parent) {
  Transform& t = object.transform();
  if (parent) {
    t.SetLocalPosition(parent->InverseTransformPoint(position));
    // World rotation is parent times local, so the parent's inverse goes on the left. With the
    // parent turned 90 degrees about Y and 120 wanted about the same axis, the local turn is 30.
    // Scale is left as built.
    t.SetLocalRotation(Math::Inverse(parent->rotation()) * rotation);
  } else {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
  }
}

std::unique_ptr<GameObject> BuildFromPrefab(const PrefabRef& prefab) {
  if (!prefab) {
    Debug::LogError("Instantiate: the prefab to copy is empty");
    return nullptr;
  }
  std::string error;
  auto root = SceneReader::BuildPrefab(*prefab, error);
  if (!root) {
    Debug::LogError(error);
    return nullptr;
  }
  root->name += "(Clone)";
  return root;
}

std::unique_ptr<GameObject> BuildCopy(const GameObject* original) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is null");
    return nullptr;
  }
  CloneExternals externals;
  Json description = SceneWriter::WriteForClone(*original, externals);
  std::string error;
  auto copy = SceneReader::BuildClone(description, externals, "Instantiate(\"" + original->name + "\")", error);
  if (!copy) {
    Debug::LogError(error);
    return nullptr;
  }
  copy->name = original->name + "(Clone)";
  return copy;
}

}  // namespace

PrefabRef PrefabLibrary::Get(const std::string& name, std::string& error) {
  if (!IsSafeAssetName(name)) {
    error = "prefab name " + QuotedForLine(name) + " may only hold letters, digits, '_', '-' and '/' (a path under prefabs/)";
    return nullptr;
  }
  std::string path = ProjectSettings::Current().AssetPath("prefabs/" + name + ".json");
  // Finished prefabs are tried first, then those still being checked, so a nested request for the
  // same path gets the same instance instead of reading the file again.
  if (auto it = Cache().find(path); it != Cache().end()) return it->second;
  if (auto it = Checking().find(path); it != Checking().end()) return it->second;

  Json description;
  std::string readError;
  if (!ReadJsonFile(path, description, readError)) {
    error = readError.find("cannot open") != std::string::npos
                ? "no prefab \"" + name + "\" (no file " + path + ")"
                : readError;
    return nullptr;
  }
  auto prefab = std::make_shared<Prefab>();
  prefab->name = name;
  prefab->description = std::move(description);
  prefab->sourceFile = path;
  prefab->shared = true;

  // Must be registered before the trial build, which may ask for this same path, and removed
  // afterwards whether or not it succeeded.
  Checking()[path] = prefab;
  std::string buildError;
  // The built tree is thrown away at once; only whether it could be built matters.
  bool ok = SceneReader::BuildPrefab(*prefab, buildError) != nullptr;
  Checking().erase(path);
  if (!ok) {
    error = buildError;
    return nullptr;
  }
  // Reached only on success, so a failed name is read again on the next request.
  Cache()[path] = prefab;
  return prefab;
}

PrefabRef PrefabLibrary::Load(const std::string& name) {
  std::string error;
  PrefabRef prefab = Get(name, error);
  if (!prefab) Debug::LogError(error);
  return prefab;
}

// Drops only the cache's own references: a PrefabRef held elsewhere keeps its old template.
void PrefabLibrary::Clear() { Cache().clear(); }

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
  auto root = BuildFromPrefab(prefab);
  return root ? Place(std::move(root), parent) : nullptr;
}

GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  auto root = BuildFromPrefab(prefab);
  if (!root) return nullptr;
  SetWorldPose(*root, position, rotation, parent);
  return Place(std::move(root), parent);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  auto copy = BuildCopy(original);
  if (!copy) return nullptr;
  // Without a parent the local pose would be taken as the world pose. An original at local (1,0,0)
  // under an unrotated, unscaled parent at (5,0,0) must be copied to (6,0,0).
  if (!parent) SetWorldPose(*copy, original->transform().position(), original->transform().rotation(), nullptr);
  return Place(std::move(copy), parent);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  auto copy = BuildCopy(original);
  if (!copy) return nullptr;
  SetWorldPose(*copy, position, rotation, parent);
  return Place(std::move(copy), parent);
}
