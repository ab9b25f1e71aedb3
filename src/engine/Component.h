#pragma once
// Base of all behaviour attached to a GameObject, with the engine's moments. The GameObject
// owns its components; everything else refers to them through Handle<T>.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <type_traits>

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

  // The per-frame moments a type overrides, as bits. The World lists a component only for those,
  // so a frame calls no empty base method. A component made without Make (a bare make_unique)
  // is listed for all three: calling an empty moment is harmless, only slower.
  static constexpr uint8_t kFixedUpdateMoment = 1, kUpdateMoment = 2, kLateUpdateMoment = 4;
  static constexpr uint8_t kAllMoments = kFixedUpdateMoment | kUpdateMoment | kLateUpdateMoment;
  template <class T>
  static constexpr uint8_t MomentsOf();
  // Rosters: a type that systems look for every frame (canvases, cameras, renderers) calls
  // JoinRoster(RosterOf<itself>()) in its constructor; World::Enlisted<T>() then finds its
  // components without scanning the scene.
  template <class T>
  static int RosterOf() {
    static const int id = NewRosterId();
    return id;
  }
  // A new T with its moments known; AddComponent<T> and the registry make components this way.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->_moments = MomentsOf<T>();
    return c;
  }

 protected:
  void JoinRoster(int roster) { _roster = roster; }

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
  static int NewRosterId();
  GameObject* _gameObject = nullptr;  // the owner
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _onEnableCalled = false;  // OnEnable ran without a matching OnDisable yet
  bool _destroying = false;      // being torn down: OnDestroy has run or is running
  bool _registered = false;      // in the world's moment lists
  int _roster = -1;              // its type's roster in the world (JoinRoster), or none
  bool _enlisted = false;        // in that roster now
  uint8_t _moments = kAllMoments;  // the moment lists it belongs in (MomentsOf its type)
  size_t _momentIndex[3] = {0, 0, 0};  // its place in each moment list
};

namespace component_moments {
// Whether T (or a class between it and Component) declares the moment: `&T::Update` is typed as
// a member of Component unless something below declares it. A declaration T keeps private
// cannot be inspected and counts as an override.
using Moment = void (Component::*)();
template <class T>
constexpr bool OverridesFixedUpdate() {
  if constexpr (requires { &T::FixedUpdate; }) return !std::is_same_v<decltype(&T::FixedUpdate), Moment>;
  return true;
}
template <class T>
constexpr bool OverridesUpdate() {
  if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), Moment>;
  return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
  if constexpr (requires { &T::LateUpdate; }) return !std::is_same_v<decltype(&T::LateUpdate), Moment>;
  return true;
}
}  // namespace component_moments

template <class T>
constexpr uint8_t Component::MomentsOf() {
  static_assert(std::is_base_of_v<Component, T>, "MomentsOf<T>: T must derive from Component");
  return static_cast<uint8_t>((component_moments::OverridesFixedUpdate<T>() ? kFixedUpdateMoment : 0) |
                              (component_moments::OverridesUpdate<T>() ? kUpdateMoment : 0) |
                              (component_moments::OverridesLateUpdate<T>() ? kLateUpdateMoment : 0));
}
