#pragma once
// Templates of objects (prefabs) and copies of live objects. A prefab comes from a scene file's
// "prefabs" section or from a shared file <assets>/prefabs/<name>.json; either way a copy is
// built detached, fully set up, and only then joins a scene (Awake, OnEnable).
#include <string>
#include <type_traits>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

class PrefabLibrary {
 public:
  // The shared prefab <assets>/prefabs/<name>.json, read and checked once per World; null with
  // `error` set (one line) when the name is unsafe, the file is missing or it is malformed.
  static PrefabRef Get(const std::string& name, std::string& error);
  // Same, logging the error line.
  static PrefabRef Load(const std::string& name);
  // Forgets every prefab the current World cached (after files changed on disk).
  static void Clear();
};

// A live copy of the prefab: a root of the active scene, or a child of `parent` keeping the
// prefab's local pose. Null (one error line) when the prefab is empty.
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
// A live copy at a world position and rotation, optionally under `parent`.
GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// A live copy of `original` and its subtree, made through the component registry: references
// inside the subtree point to the copies, references to other objects are kept. Without a
// parent the copy is a root of the active scene at the original's world pose; with one it
// keeps the original's local pose. Unregistered component types are not copied.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Copies the object carrying `original` and returns the matching component of the copy.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
  if (!original) return Instantiate(static_cast<GameObject*>(nullptr), parent), nullptr;
  auto mine = original->gameObject()->template GetComponents<T>();
  size_t index = 0;
  while (index < mine.size() && mine[index] != original) ++index;
  GameObject* copy = Instantiate(original->gameObject(), parent);
  if (!copy) return nullptr;
  auto theirs = copy->template GetComponents<T>();
  return index < theirs.size() ? theirs[index] : nullptr;
}
