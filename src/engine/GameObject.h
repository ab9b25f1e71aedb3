#pragma once
// A named object in a scene: tag, layer, active flag, a Transform, its components and its
// children. The scene owns root objects, each object owns its children and its components.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class Scene;
class World;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // A new object in the world's active scene, live at once.
  static GameObject* Create(const std::string& name = "GameObject");
  // A detached object: inert (no moments run) until it is added to a scene.
  static std::unique_ptr<GameObject> CreateDetached(const std::string& name = "GameObject");

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  GameObject* parent() const { return _parent; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
  // The scene this object belongs to (through its root), or null while detached.
  Scene* scene() const;

  bool activeSelf() const { return _activeSelf; }
  // This object and every ancestor active; kept up to date as flags and parents change.
  bool activeInHierarchy() const { return _activeInHierarchy; }
  // Activation cascades: children become active in the hierarchy with their parent.
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }

  // Adds a component; on a live, active object its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    return static_cast<T*>(AddComponent(Component::Make<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyRequested) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyRequested) out.push_back(t);
    return out;
  }
  // Calls f(T*) for each of its T components in order, as GetComponents lists them, with no list.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyRequested) f(t);
  }
  // Depth first from this object; inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : _children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object or its nearest ancestor with a T.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  // On an object no scene holds yet (nothing of it has run): drops its components that `keep`
  // refuses, here and in every child. Handles to them read null.
  void KeepOnlyComponents(const std::function<bool(const Component&)>& keep);
  // Takes a detached root object as the last child; it comes to life if this object is live.
  GameObject* AddChild(std::unique_ptr<GameObject> child);

  // False once a destroy is requested for this object or an ancestor.
  bool IsAlive() const override { return Object::IsAlive() && (!_parent || _parent->IsAlive()); }

  // Whether this object belongs to a scene and its moments run.
  bool IsLive() const { return _live; }

 private:
  friend class Transform;
  friend class Scene;
  friend class World;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
  }

  // Recomputes activeInHierarchy here and below, after an active flag or a parent changed.
  void RefreshActiveInHierarchy();

  Transform _transform;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;  // cached: _activeSelf and the parent's _activeInHierarchy
  bool _live = false;                // in a scene of the world; moments run
  bool _destroying = false;          // being torn down right now
  GameObject* _parent = nullptr;     // the owner when not a root
  Scene* _scene = nullptr;           // the owner when a root
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::unique_ptr<GameObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
