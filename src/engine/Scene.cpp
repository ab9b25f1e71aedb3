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

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == object; });
  assert(it != _roots.end() && "Scene::TakeRoot: not a root of this scene");
  std::unique_ptr<GameObject> owned = std::move(*it);
  _roots.erase(it);
  object->_scene = nullptr;
  return owned;
}
