#pragma once
// Base of all behaviour attached to a GameObject, with the engine's moments. The GameObject
// owns its components; everything else refers to them through Handle<T>.
#include <cstddef>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return _gameObject; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // False once a destroy is requested for this component, its object or an ancestor.
  bool IsAlive() const override;

  // Enabled components get per-frame moments; switching calls OnEnable / OnDisable.
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a timed routine owned by this component; its first step runs before this returns.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Engine moments. Each runs on the main thread at the time its name says.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // The registered type name (the one scene files use), or "" for unregistered types.
  const std::string& TypeName() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* _gameObject = nullptr;  // the owner
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _onEnableCalled = false;  // OnEnable ran without a matching OnDisable yet
  bool _destroying = false;      // being torn down: OnDestroy has run or is running
  bool _registered = false;      // in the world's update list
  size_t _updateIndex = 0;       // position in the world's update list
};
