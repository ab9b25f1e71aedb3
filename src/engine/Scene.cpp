#include "engine/Scene.h"

#include <algorithm>

#include "engine/World.h"

Scene::~Scene() = default;

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
  assert(object && !object->_parent && !object->_scene && "Scene::AddRoot takes a detached root object");
  GameObject* o = object.get();
  o->_scene = this;
  _roots.push_back(std::move(object));
  World::Current().GoLive(*o);
  return o;
}

void Scene::AddRoots(std::vector<std::unique_ptr<GameObject>> objects) {
  std::vector<Handle<GameObject>> added;
  for (auto& object : objects) {
    assert(object && !object->_parent && !object->_scene && "Scene::AddRoots takes detached root objects");
    object->_scene = this;
    added.emplace_back(object.get());
    _roots.push_back(std::move(object));
  }
  // They are in the scene, so lookups find them, before the first Awake.
  for (auto& h : added) World::Current().EnlistSubtree(*h);
  // An earlier Awake may have destroyed one of the later roots (then it never wakes).
  for (auto& h : added)
    if (GameObject* o = h.Get(); o && o->IsAlive() && !o->_live) World::Current().GoLive(*o);
}

// Hands ownership back and keeps the order of the remaining roots. Clearing _scene lets AddRoot
// accept the object again.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == object; });
  assert(it != _roots.end() && "Scene::TakeRoot: not a root of this scene");
  std::unique_ptr<GameObject> owned = std::move(*it);
  _roots.erase(it);
  object->_scene = nullptr;
  return owned;
}
