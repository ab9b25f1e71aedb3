#pragma once
// The running game: loaded scenes, time, the frame loop, timed routines, deferred destroys and
// the systems plugged in by other engine parts (physics, rendering). One World is current at a
// time; tests make their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/ScreenInsets.h"
#include "engine/Time.h"

// Plugged in by the physics layer; stepped by the frame loop.
class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  // Advances the simulation by one fixed step.
  virtual void Simulate(float step) = 0;
  // Sends trigger and collision reports of the last step to the components.
  virtual void DeliverContactReports() = 0;
  // Called when an object leaves the world, so colliders it had can report their exits.
  virtual void OnObjectDestroyed(GameObject& /*object*/) {}
  // Whether no collider, body or joint is left in it.
  virtual bool Empty() const { return false; }
};

// Plugged in by the animation layer; run once per frame, after the per-frame work.
class AnimationSystem {
 public:
  virtual ~AnimationSystem() = default;
  // Advances every animation by the frame's scaled delta time: poses bones, fires clip events.
  virtual void Animate(float deltaTime) = 0;
};

// The pointer as the frame sees it: from the mouse, the first finger or an input script.
struct PointerState {
  bool held = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  Vector2 position{0.0f};  // screen pixels, origin bottom-left
  // The press began on a user-interface element (the event system says so): it is the UI's,
  // not the world's, until the pointer is released.
  bool pressedOnUI = false;
  // Beyond the primary pointer (input scripts hold neither): every finger on the glass, first
  // landed first, for two-finger gestures, and the mouse wheel's steps this frame (up: positive).
  std::vector<Vector2> fingers;
  float wheel = 0.0f;
};

// Keys the game reacts to, as this frame sees them.
struct KeyboardState {
  bool backPressed = false;  // Escape, or a phone's back key
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world. Asserts when none exists.
  static World& Current();
  static bool HasCurrent();

  // One frame of `unscaledDelta` seconds: fixed steps, per-frame work, routines, late work,
  // deferred destroys, scene loads. Rendering is left to the caller.
  void Frame(float unscaledDelta);

  TimeState time;
  PointerState pointer;
  KeyboardState keyboard;
  Vector2 screenSize{1280.0f, 720.0f};
  ScreenInsets safeInsets;  // of the screen above; none off a phone

  // Scenes.
  Scene& CreateScene(const std::string& name, int buildIndex = -1);
  Scene* activeScene() const { return _activeScene; }
  void SetActiveScene(Scene* scene) { _activeScene = scene; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
  Scene& dontDestroyOnLoadScene() { return *_ddolScene; }
  // Destroys a scene and everything in it (OnDisable, OnDestroy), now.
  void UnloadScene(Scene* scene);
  // Moves a root object into the scene that survives loads.
  void DontDestroyOnLoad(GameObject* object);
  // Runs `action` after this frame's deferred destroys (scene loads use this).
  void RunAtEndOfFrame(std::function<void()> action);
  // Sets the game clock (scaled time, physics steps, frame count, time scale) to a new World's
  // after one frame of `firstStep`, and drops the physics world when no body is left in it: a
  // level opened now plays frame for frame as it would in a fresh session.
  void RestartClock(float firstStep);

  // Destroys at the end of this frame, or after `delay` seconds of game time.
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component, float delay = 0.0f);
  // Destroys now: OnDisable and OnDestroy run, and handles read null, before this returns.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);

  // Lookup over every loaded scene, roots in order, depth first.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitComponents(includeInactive, [&](Component* c) {
      if (auto* t = dynamic_cast<T*>(c)) found = t;
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitComponents(includeInactive, [&](Component* c) {
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
      return false;
    });
    return out;
  }
  // The T's that FindObjectsOfType<T>() finds and that are enabled, in the same order, for a
  // type that keeps a roster (Component::JoinRoster): no scene scan.
  template <class T>
  std::vector<T*> Enlisted() const {
    std::vector<T*> out;
    for (Component* c : OrderedRoster(Component::RosterOf<T>()))
      if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Exactly what FindObjectsOfType<T>() finds (disabled ones too), in the same order, for a type
  // that keeps a roster: no scene scan and no casts.
  template <class T>
  std::vector<T*> EnlistedOnActiveObjects() const {
    std::vector<T*> out;
    for (Component* c : OrderedRoster(Component::RosterOf<T>()))
      if (c->IsAlive() && c->gameObject()->activeInHierarchy()) out.push_back(static_cast<T*>(c));
    return out;
  }

  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  // The first active object with this name.
  GameObject* Find(const std::string& name) const;

  // Systems.
  void SetPhysics(std::unique_ptr<PhysicsSystem> physics);
  PhysicsSystem* physics() const { return _physics.get(); }
  void SetAnimation(std::unique_ptr<AnimationSystem> animation);
  AnimationSystem* animation() const { return _animation.get(); }

  // Game state that belongs to this world rather than to one class: the object of type T,
  // made (default-constructed) on first use and destroyed after the world's scenes, so a new
  // World always starts clean. T is a plain struct owned by the layer that defines it.
  template <class T>
  T& Context() {
    const size_t id = ContextId<T>();
    if (id >= _contexts.size()) _contexts.resize(id + 1);
    if (!_contexts[id]) {
      auto made = std::make_unique<ContextHolder<T>>();  // T's making may reach other contexts
      _contexts[id] = std::move(made);
      _contextOrder.push_back(id);
    }
    return static_cast<ContextHolder<T>&>(*_contexts[id]).value;
  }

  // Routines (called through Component).
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component* owner);
  int RunningRoutineCount() const;

  // Counts the moves of live objects within or between scenes (SetParent, DontDestroyOnLoad):
  // while it holds, every live object keeps its parent.
  uint64_t hierarchyMoves() const { return _hierarchyMoves; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;
  friend class Transform;

  // Moments dispatch.
  void GoLive(GameObject& object);   // a detached subtree joins the world
  void UnloadSceneNow(Scene* scene);
  void CompactMomentLists();
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Activate(GameObject& object);  // run Awake/OnEnable where due, subtree
  void Deactivate(GameObject& object);  // OnDisable and routine stops, subtree
  void AwakeAndEnable(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void Register(Component& c);
  void Unregister(Component& c);
  void DestroyComponentNow(Component& c);
  void DestroyObjectNow(GameObject& object);
  void FlushDestroys();
  void RunPendingStarts();
  void FixedStep();
  // The moment lists; list n holds the components with bit 1 << n of Component::MomentsOf.
  enum MomentList { kFixedUpdateList, kUpdateList, kLateUpdateList, kMomentListCount };
  // Calls `moment` on every component of `list` that is started, not being destroyed, and
  // active and enabled.
  void RunMoment(MomentList list, void (Component::*moment)());
  void ResumeRoutines(bool fixedStep);
  bool VisitComponents(bool includeInactive, const std::function<bool(Component*)>& visit) const;
  bool VisitObjects(const std::function<bool(GameObject*)>& visit) const;

  struct ContextBase {
    virtual ~ContextBase() = default;
  };
  template <class T>
  struct ContextHolder final : ContextBase {
    T value{};
  };
  // A number per context type, the same in every World: the slot's index, so a read costs no
  // hashing (singleton reads happen many times a frame).
  static size_t NextContextId();
  template <class T>
  static size_t ContextId() {
    static const size_t id = NextContextId();
    return id;
  }
  std::vector<std::unique_ptr<ContextBase>> _contexts;  // owned, indexed by ContextId; see Context
  std::vector<size_t> _contextOrder;  // ids in the order made; destroyed in reverse
  // Rosters: per rostered type, its components on objects in a scene. A component joins when
  // its object enters a scene (or it is added to one there) and leaves when it is freed.
  struct Roster {
    std::vector<Component*> members;  // not owned; in hierarchy order unless `unordered`
    bool unordered = false;           // a member joined since the order was taken
    uint64_t orderedAtMove = 0;       // _hierarchyMoves when the order was taken
  };
  void Enlist(Component& c);
  void EnlistSubtree(GameObject& object);
  void Unlist(Component& c);
  // The roster's members in hierarchy order, taken again after a join or a move.
  const std::vector<Component*>& OrderedRoster(int roster) const;
  static void CollectEnlisted(const GameObject& object, int roster, std::vector<Component*>& out);
  // Objects moved within or between scenes (SetParent, DontDestroyOnLoad) may change the order.
  void NoteHierarchyMove() { ++_hierarchyMoves; }

  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _activeScene = nullptr;   // one of _scenes
  Scene* _ddolScene = nullptr;     // one of _scenes, never unloaded
  // Per moment (fixed update, update, late update), the registered components whose type
  // overrides it, in registration order; not owned; removals leave nulls until the frame's end.
  std::vector<Component*> _momentLists[kMomentListCount];
  size_t _momentHoles = 0;
  std::vector<Handle<Component>> _pendingStart;
  struct DelayedDestroy {
    Handle<Object> target;
    bool isObject;
    double at;
  };
  std::vector<DelayedDestroy> _delayed;
  std::vector<Handle<GameObject>> _destroyObjects;
  std::vector<Handle<Component>> _destroyComponents;
  std::vector<std::function<void()>> _endOfFrame;
  std::vector<std::shared_ptr<RoutineState>> _routines;
  std::unique_ptr<PhysicsSystem> _physics;
  std::unique_ptr<AnimationSystem> _animation;
  mutable std::vector<Roster> _rosters;  // by roster id; grown as ids are used
  uint64_t _hierarchyMoves = 0;
  double _accumulator = 0.0;
  World* _previous = nullptr;  // the world current before this one
};

// Shortcuts over the current world.
// This world's context object of type T (World::Context).
template <class T>
T& WorldContext() {
  return World::Current().Context<T>();
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);
