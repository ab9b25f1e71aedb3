/*
 * Keeps the object tree, and the active flag cached in each node, in step with the World. Each
 * change to a flag, component or child is first written into the tree; the World is called
 * afterwards, and only for a live object. A detached object therefore just collects state.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"
#include "engine/World.h"

GameObject::GameObject(std::string n) : name(std::move(n)), _transform(this) {}

GameObject::~GameObject() {
  // Children first, then components; callbacks already ran in World if the object was live.
  _children.clear();
  _components.clear();
}

GameObject* GameObject::Create(const std::string& name) {
  World& world = World::Current();
  Scene* scene = world.activeScene();
  if (!scene) scene = &world.CreateScene("Scene");
  return scene->AddRoot(CreateDetached(name));
}

std::unique_ptr<GameObject> GameObject::CreateDetached(const std::string& name) {
  return std::make_unique<GameObject>(name);
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->_parent) o = o->_parent;
  return o->_scene;
}

void GameObject::RefreshActiveInHierarchy() {
  // Reads the parent's cached value, so that must be right first; hence the recursion runs from
  // parent to child.
  bool active = _activeSelf && (!_parent || _parent->_activeInHierarchy);
  if (active == _activeInHierarchy) return;  // the children's inputs did not change
  _activeInHierarchy = active;
  for (auto& child : _children) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Taken before the refresh overwrites the cache. Switching on a child under an inactive parent
  // gives false before and after, so the World is not called.
  bool wasActive = activeInHierarchy();
  _activeSelf = active;
  RefreshActiveInHierarchy();
  if (!_live) return;
  bool nowActive = activeInHierarchy();
  if (!wasActive && nowActive) World::Current().Activate(*this);
  if (wasActive && !nowActive) World::Current().Deactivate(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  assert(component && "GameObject::AddComponent: null component");
  assert(!component->_gameObject && "GameObject::AddComponent: the component belongs to another object");
  Component* c = component.get();
  c->_gameObject = this;
  _components.push_back(std::move(component));
  if (_live) {
    World& world = World::Current();
    // The component is already in _components and knows its owner here, so its callbacks can look
    // up siblings. On an inactive object it is registered and enlisted but not awakened.
    world.Register(*c);
    world.Enlist(*c);
    if (activeInHierarchy()) world.AwakeAndEnable(*c);
  }
  return c;
}

void GameObject::KeepOnlyComponents(const std::function<bool(const Component&)>& keep) {
  assert(!_live && "GameObject::KeepOnlyComponents: the object is in a scene");
  std::erase_if(_components, [&](const std::unique_ptr<Component>& c) { return !keep(*c); });
  for (auto& child : _children) child->KeepOnlyComponents(keep);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  assert(child && !child->_parent && !child->_scene && "GameObject::AddChild takes a detached root object");
  GameObject* c = child.get();
  c->_parent = this;
  _children.push_back(std::move(child));
  // Flag and pose must follow the new parent before GoLive, which would otherwise work from those
  // of a root.
  c->RefreshActiveInHierarchy();
  c->_transform.WorldPoseChanged();  // it cached its pose as a root
  if (_live) World::Current().GoLive(*c);
  return c;
}
