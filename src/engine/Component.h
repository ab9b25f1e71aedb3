#pragma once
// Base of all behaviour attached to a GameObject, with the engine's moments. The GameObject
// owns its components; everything else refers to them through Handle<T>.
#include <cassert>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/Connection.h"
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

  // Connects `method` of this component to `event` until the component is disabled or
  // destroyed: call it from OnEnable, and nothing needs undoing in OnDisable.
  template <class E, class C, class R, class... A>
  void ListenWhileEnabled(E& event, R (C::*method)(A...)) {
    _whileEnabled.Add(event.Connect(Self<C>(), method));
  }
  template <class E, class Fn>
  void ListenWhileEnabled(E& event, Fn&& fn) {
    _whileEnabled.Add(event.Connect(std::forward<Fn>(fn)));
  }
  // Connects `method` of this component to `event` for the component's whole life.
  template <class E, class C, class R, class... A>
  void Listen(E& event, R (C::*method)(A...)) {
    _whileAlive.Add(event.Connect(Self<C>(), method));
  }
  template <class E, class Fn>
  void Listen(E& event, Fn&& fn) {
    _whileAlive.Add(event.Connect(std::forward<Fn>(fn)));
  }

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
  template <class C>
  C* Self() {
    auto* self = dynamic_cast<C*>(this);
    assert(self && "Listen: the method must belong to this component's own class or a base of it");
    return self;
  }
  Connections _whileEnabled;  // ended by the engine right after OnDisable
  Connections _whileAlive;    // ended when the component is destroyed
  GameObject* _gameObject = nullptr;  // the owner
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _onEnableCalled = false;  // OnEnable ran without a matching OnDisable yet
  bool _destroying = false;      // being torn down: OnDestroy has run or is running
  bool _registered = false;      // in the world's update list
  size_t _updateIndex = 0;       // position in the world's update list
};
