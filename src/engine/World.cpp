/*
 * Drives the frame and the lives of scenes, objects and components. GoLive and Activate lead
 * through AwakeAndEnable to a queue of pending starts, and only started components receive the
 * per-step and per-frame moments that Frame and FixedStep hand out. Destroy marks and queues;
 * FlushDestroys later runs the handlers and frees the memory through the owning list. Callbacks
 * may destroy, move or add almost anything, so the walks that call them first copy handles and
 * test each again before use. Rosters are a separate index of components, put into scene order
 * only when asked for.
 */
#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "engine/Log.h"

// Register and Unregister test bit 1 << list for each list number, so the Update bit, 1 << 1,
// selects list 1.
static_assert(Component::kFixedUpdateMoment == 1 << 0 && Component::kUpdateMoment == 1 << 1 &&
              Component::kLateUpdateMoment == 1 << 2, "World: moment bits must match the moment lists");

namespace {
// Worlds nest: the constructor saves the previous pointer and the destructor puts it back, so they
// must be destroyed in the reverse order of their creation.
World* g_current = nullptr;

// Objects of the subtree that are (or were, before `root` changed) active in the hierarchy:
// `root` itself and every descendant reached through active-self objects, depth first.
void CollectActiveSubtree(GameObject& root, std::vector<Handle<GameObject>>& out) {
  // The root is added without looking at its own flag, so Deactivate still finds it after that
  // flag was cleared.
  out.emplace_back(&root);
  for (auto& child : root.children())
    if (child->activeSelf()) CollectActiveSubtree(*child, out);
}

void CollectSubtree(GameObject& root, std::vector<Handle<GameObject>>& out) {
  out.emplace_back(&root);
  for (auto& child : root.children()) CollectSubtree(*child, out);
}

// A copy of the component list as handles, because a callback may add or remove components while
// the caller loops.
std::vector<Handle<Component>> ComponentsOf(GameObject& object) {
  std::vector<Handle<Component>> out;
  for (auto& c : object.components()) out.emplace_back(c.get());
  return out;
}
}  // namespace

World::World() {
  _previous = g_current;
  g_current = this;
  // Made here and not by CreateScene, so this scene does not become the active one.
  _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
  _ddolScene = _scenes.back().get();
}

World::~World() {
  // Scenes first, so colliders and others can still reach their systems while they go.
  for (auto& scene : std::vector<Scene*>([&] {
         // The pointers are copied first because destroy handlers run inside the loop and may add
         // to _scenes.
         std::vector<Scene*> s;
         for (auto& p : _scenes) s.push_back(p.get());
         return s;
       }())) {
    UnloadSceneNow(scene);
  }
  _scenes.clear();
  // A coroutine handle does not own its frame, so the unfinished ones are destroyed by hand before
  // the list goes.
  for (auto& r : _routines)
    if (r->coroutine) r->coroutine.destroy();
  _routines.clear();
  _physics.reset();
  _animation.reset();
  // Last: components reached their contexts up to their own destruction. Newest first, the
  // reverse of the order they were made in.
  while (!_contextOrder.empty()) {
    size_t id = _contextOrder.back();
    _contextOrder.pop_back();
    _contexts[id].reset();
  }
  _contexts.clear();
  g_current = _previous;
}

World& World::Current() {
  assert(g_current && "World::Current: no World exists; create one (World world;) before using the scene");
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

size_t World::NextContextId() {
  // One counter for all Worlds, so an id handed out once is not given again to another caller.
  static std::atomic<size_t> next{0};
  return next++;
}

// ---------------------------------------------------------------------------------------------
// The frame.

void World::Frame(float unscaledDelta) {
  // Time.
  time.unscaledDeltaTime = unscaledDelta;
  time.unscaledTime += unscaledDelta;
  // The cap applies before the scale: a hitch of 1 s with a cap of 1/3 and a time scale of 2 gives
  // a step of about 0.667. unscaledTime above still takes the whole second.
  time.deltaTime = std::min(unscaledDelta, time.maximumDeltaTime) * time.timeScale;
  time.time += time.deltaTime;
  ++time.frameCount;

  // Fixed steps: per-step work, physics, contact reports, routines waiting for the step.
  RunPendingStarts();
  _accumulator += time.deltaTime;
  // Time left over carries into the next frame: a step of 0.05 against 0.02 runs two fixed steps
  // and keeps 0.01. The small tolerance lets a step run now when rounding left the sum just short
  // of it.
  while (_accumulator >= time.fixedDeltaTime - 1e-7) {
    _accumulator -= time.fixedDeltaTime;
    FixedStep();
  }

  // Per-frame work, routines, poses and clip events, late work.
  RunPendingStarts();
  RunMoment(kUpdateList, &Component::Update);
  ResumeRoutines(false);
  // Poses are set after Update and the routines but before LateUpdate, so late work sees this
  // frame's animation.
  if (_animation) _animation->Animate(time.deltaTime);
  RunMoment(kLateUpdateList, &Component::LateUpdate);

  // Deferred destroys, then whatever waits for the frame's end (scene loads).
  FlushDestroys();
  // The list is taken out before it runs, so an action queued by another action waits for the next
  // frame.
  auto endOfFrame = std::move(_endOfFrame);
  _endOfFrame.clear();
  for (auto& action : endOfFrame) action();
  // A second flush, so that what the actions asked to destroy is gone before the next frame
  // begins.
  FlushDestroys();
  // Closing holes shifts the entries, so it waits until no RunMoment pass is walking the lists.
  CompactMomentLists();
}

void World::FixedStep() {
  // While this is set, Time::deltaTime reports the physics step, so it must cover the FixedUpdate
  // calls and the routines resumed below.
  time.inFixedStep = true;
  time.fixedTime += time.fixedDeltaTime;
  RunMoment(kFixedUpdateList, &Component::FixedUpdate);
  if (_physics) {
    _physics->Simulate(time.fixedDeltaTime);
    _physics->DeliverContactReports();
  }
  ResumeRoutines(true);
  time.inFixedStep = false;
}

void World::RunMoment(MomentList list, void (Component::*moment)()) {
  // Components added during the pass wait for the next one. The list may grow (and move) while
  // a component runs, so it is indexed afresh each time.
  const std::vector<Component*>& components = _momentLists[list];
  size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    // A null entry is a hole left by Unregister. A component whose Start has not run yet is passed
    // over until RunPendingStarts reaches it.
    if (c && c->_started && !c->_destroyRequested && c->isActiveAndEnabled()) (c->*moment)();
  }
}

// Repeats until the queue stays empty, since a Start may enable further components. One that is
// disabled while it waits is dropped here; EnableComponent queues it again because _started is
// still false.
void World::RunPendingStarts() {
  while (!_pendingStart.empty()) {
    auto pending = std::move(_pendingStart);
    _pendingStart.clear();
    for (auto& h : pending) {
      Component* c = h.Get();
      if (!c || c->_started || !c->isActiveAndEnabled()) continue;
      // Set before the call, so enabling the component again from within Start does not queue it
      // twice. It also makes a second queue entry for the same component harmless.
      c->_started = true;
      c->Start();
    }
  }
}

// Closes the gaps and keeps the order: first, hole, third becomes first, third, and the third's
// stored index goes from 2 to 1. Unregister relies on that index, so it must change together with
// the slot.
void World::CompactMomentLists() {
  if (_momentHoles == 0) return;
  for (int list = 0; list < kMomentListCount; ++list) {
    std::vector<Component*>& components = _momentLists[list];
    size_t kept = 0;
    for (Component* c : components)
      if (c) {
        c->_momentIndex[list] = kept;
        components[kept++] = c;
      }
    components.resize(kept);
  }
  _momentHoles = 0;
}

// ---------------------------------------------------------------------------------------------
// Moments.

void World::Register(Component& c) {
  if (c._registered) return;
  c._registered = true;
  for (int list = 0; list < kMomentListCount; ++list) {
    if (!(c._moments & (1u << list))) continue;
    // The slot is remembered so that Unregister can find the entry without a search.
    c._momentIndex[list] = _momentLists[list].size();
    _momentLists[list].push_back(&c);
  }
}

void World::Unregister(Component& c) {
  if (!c._registered) return;
  c._registered = false;
  for (int list = 0; list < kMomentListCount; ++list) {
    if (!(c._moments & (1u << list))) continue;
    std::vector<Component*>& components = _momentLists[list];
    size_t at = c._momentIndex[list];
    if (at < components.size() && components[at] == &c) {
      // The slot is emptied, not erased: a RunMoment pass may be under way, and erasing would
      // shift later components past its index.
      components[at] = nullptr;
      ++_momentHoles;
    }
  }
}

// Marks and registers the whole subtree, inactive objects included, before the first Awake runs,
// so a callback finds every object of it live. No callback runs in this loop, hence no test of the
// handles.
void World::GoLive(GameObject& object) {
  std::vector<Handle<GameObject>> subtree;
  CollectSubtree(object, subtree);
  for (auto& h : subtree) {
    h->_live = true;
    for (auto& c : h->components()) {
      Register(*c);
      Enlist(*c);
    }
  }
  if (object.activeInHierarchy()) Activate(object);
}

void World::Activate(GameObject& object) {
  std::vector<Handle<GameObject>> subtree;
  CollectActiveSubtree(object, subtree);
  for (auto& h : subtree) {
    // An earlier Awake may have destroyed, moved or deactivated this one.
    if (!h || h->_destroyRequested || !h->activeInHierarchy()) continue;
    // Each component gets Awake and OnEnable together before the next one has its turn. The object
    // is tested again every time because the previous component may have destroyed or deactivated
    // it.
    for (auto& ch : ComponentsOf(*h))
      if (Component* c = ch.Get(); c && !c->_destroyRequested && h && h->activeInHierarchy()) AwakeAndEnable(*c);
  }
}

void World::Deactivate(GameObject& object) {
  std::vector<Handle<GameObject>> subtree;
  CollectActiveSubtree(object, subtree);
  for (auto& h : subtree) {
    if (!h) continue;
    for (auto& ch : ComponentsOf(*h)) {
      Component* c = ch.Get();
      if (!c) continue;
      // Routines stop before OnDisable, and also for components that were not enabled.
      StopRoutinesOf(c);
      DisableComponent(*c);
    }
  }
}

void World::AwakeAndEnable(Component& c) {
  Handle<Component> self(&c);  // Awake may destroy the component or its object
  // Awake runs once in a component's life, even if the component itself is disabled; only OnEnable
  // depends on _enabled.
  if (!c._awoken) {
    c._awoken = true;
    c.Awake();
  }
  // The handle is tested first because c may be gone after Awake. _onEnableCalled prevents a
  // second OnEnable when Awake has already led to one.
  if (self.IsAlive() && c._enabled && c.gameObject()->activeInHierarchy() && !c._onEnableCalled) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
  Handle<Component> self(&c);  // OnEnable may destroy the component or its object
  c._onEnableCalled = true;
  c.OnEnable();
  // Only a component that has not started is queued, so enabling it again later calls OnEnable but
  // not Start.
  if (self && !c._started) _pendingStart.emplace_back(&c);
}

void World::DisableComponent(Component& c) {
  // OnDisable answers an earlier OnEnable; without one there is nothing to undo.
  if (!c._onEnableCalled) return;
  c._onEnableCalled = false;
  Handle<Component> self(&c);  // OnDisable may destroy the component, its connections with it
  c.OnDisable();
  if (self) c._whileEnabled.Clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes.

Scene& World::CreateScene(const std::string& name, int buildIndex) {
  // The vector holds pointers, so the returned reference stays good when _scenes grows.
  _scenes.push_back(std::make_unique<Scene>(name, buildIndex));
  Scene* s = _scenes.back().get();
  if (!_activeScene) _activeScene = s;
  return *s;
}

void World::UnloadSceneNow(Scene* scene) {
  std::vector<Handle<GameObject>> roots;
  // Handles, because destroying one root may run handlers that destroy others.
  for (auto& r : scene->roots()) roots.emplace_back(r.get());
  for (auto& h : roots)
    if (GameObject* o = h.Get()) DestroyObjectNow(*o);
}

void World::UnloadScene(Scene* scene) {
  assert(scene != _ddolScene && "World::UnloadScene: the DontDestroyOnLoad scene is never unloaded");
  UnloadSceneNow(scene);
  // Looked up only after the objects are gone, since their handlers may have changed _scenes.
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
  if (it == _scenes.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  _scenes.erase(it);
  // The first remaining scene other than the surviving one takes over, or none if there is no
  // other. The unloaded scene is held by the local pointer until this is settled.
  if (_activeScene == scene) {
    _activeScene = nullptr;
    for (auto& s : _scenes)
      if (s.get() != _ddolScene) {
        _activeScene = s.get();
        break;
      }
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  assert(object && "DontDestroyOnLoad: null object");
  if (object->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects: " + object->name);
    return;
  }
  Scene* from = object->_scene;
  if (!from || from == _ddolScene) return;
  std::unique_ptr<GameObject> owned = from->TakeRoot(object);
  object->_scene = _ddolScene;
  _ddolScene->_roots.push_back(std::move(owned));
  // The object now belongs to the scene that is walked last, so its place in an ordered roster may
  // change.
  NoteHierarchyMove();
}

void World::RunAtEndOfFrame(std::function<void()> action) { _endOfFrame.push_back(std::move(action)); }

// Sets the clock as if one frame of firstStep had just run: frame count 1 and time equal to that
// capped step. The unscaled times and the fixed step length are left alone.
void World::RestartClock(float firstStep) {
  time.timeScale = 1.0f;
  time.deltaTime = std::min(firstStep, time.maximumDeltaTime);
  time.time = time.deltaTime;
  time.fixedTime = 0.0;
  time.frameCount = 1;
  // The first step is already owed to physics, so the next Frame adds its own step on top of it.
  _accumulator = time.deltaTime;
  // A physics world keeps its history (proxy numbers, pair order), and that changes contacts.
  if (_physics && _physics->Empty()) _physics.reset();
}

// ---------------------------------------------------------------------------------------------
// Destroys.

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->_destroyRequested) return;
  if (delay > 0.0f) {
    // Due in scaled time: a delay of 2.5 asked at time 10 falls at 12.5, and a time scale of 0
    // holds it back. The object is not marked yet, so an earlier Destroy still works.
    _delayed.push_back({Handle<Object>(object), true, time.time + delay});
    return;
  }
  // Marks the object alone, not its descendants; VisitObjects hides them too because it stops at a
  // marked object.
  object->_destroyRequested = true;
  _destroyObjects.emplace_back(object);
  // Routines end with the request, not at the flush: a dying object runs no further step.
  if (object->_live) {
    std::vector<Handle<GameObject>> subtree;
    CollectSubtree(*object, subtree);
    for (auto& h : subtree)
      for (auto& c : h->components()) StopRoutinesOf(c.get());
  }
}

void World::Destroy(Component* component, float delay) {
  if (!component || component->_destroyRequested) return;
  if (delay > 0.0f) {
    _delayed.push_back({Handle<Object>(component), false, time.time + delay});
    return;
  }
  component->_destroyRequested = true;
  _destroyComponents.emplace_back(component);
  StopRoutinesOf(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (object) DestroyObjectNow(*object);
}

void World::DestroyImmediate(Component* component) {
  if (component) DestroyComponentNow(*component);
}

void World::FlushDestroys() {
  for (auto it = _delayed.begin(); it != _delayed.end();) {
    if (it->at <= time.time + 1e-9) {
      // A target that died in the meantime reads null and its entry is just removed. A live one
      // goes through Destroy and is carried out by the loop below.
      if (Object* o = it->target.Get()) {
        if (it->isObject)
          Destroy(static_cast<GameObject*>(o));
        else
          Destroy(static_cast<Component*>(o));
      }
      it = _delayed.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy handlers may ask for more destroys: keep going until none is left.
  while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
    // Each queue is emptied into a local list first, so requests made by handlers go into the next
    // round and do not disturb this one.
    auto components = std::move(_destroyComponents);
    _destroyComponents.clear();
    for (auto& h : components)
      if (Component* c = h.Get()) DestroyComponentNow(*c);
    auto objects = std::move(_destroyObjects);
    _destroyObjects.clear();
    for (auto& h : objects)
      if (GameObject* o = h.Get()) DestroyObjectNow(*o);
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c._destroying) return;  // its OnDestroy ran or is running; whoever started that frees it
  c._destroying = true;
  c._destroyRequested = true;
  Handle<Component> self(&c);  // OnDisable and OnDestroy may destroy its object, and so it
  GameObject* owner = c.gameObject();
  // A component on an object that never went live gets no callbacks and is simply freed.
  if (owner->_live) {
    StopRoutinesOf(&c);
    DisableComponent(c);
    // OnDestroy is only for components that had their Awake.
    if (self && c._awoken) c.OnDestroy();
    if (!self) return;
    Unregister(c);
  }
  auto& list = owner->_components;
  // Searched for after the callbacks, which may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);  // deletes the component: handles read null from here
}

// Works in rounds over the whole subtree: OnDisable, then OnDestroy, then physics, then the moment
// lists, and only then is memory freed. A handler can therefore still reach neighbours in the
// subtree that no other handler has destroyed.
void World::DestroyObjectNow(GameObject& object) {
  if (object._destroying) return;
  object._destroyRequested = true;
  object._destroying = true;
  Handle<GameObject> self(&object);
  if (object._live) {
    if (object.activeInHierarchy()) Deactivate(object);
    if (!self) return;  // an OnDisable destroyed an ancestor, and this with it
    std::vector<Handle<GameObject>> subtree;
    CollectSubtree(object, subtree);
    for (auto& h : subtree) {
      if (!h) continue;
      h->_destroyRequested = true;
      for (auto& ch : ComponentsOf(*h)) {
        Component* c = ch.Get();
        // A component already marked had its OnDestroy started elsewhere, and must not get a
        // second one.
        if (!c || c->_destroying) continue;
        c->_destroying = true;
        c->_destroyRequested = true;
        StopRoutinesOf(c);
        if (c->_awoken) c->OnDestroy();
      }
    }
    // Physics hears of it after the handlers but while the objects still exist.
    if (_physics)
      for (auto& h : subtree)
        if (h) _physics->OnObjectDestroyed(*h);
    for (auto& h : subtree)
      if (h)
        for (auto& c : h->components()) Unregister(*c);
  }
  if (!self) return;
  // Free it through its owner: the parent's child list or the scene's roots.
  std::unique_ptr<GameObject> owned;
  if (GameObject* parent = object._parent) {
    auto& siblings = parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
      // Taken out of the list before it is deleted, so the destructors run with the sibling list
      // already in order.
      owned = std::move(*it);
      siblings.erase(it);
    }
  } else if (object._scene) {
    owned = object._scene->TakeRoot(&object);
  }
  owned.reset();
}

// ---------------------------------------------------------------------------------------------
// Lookup.

bool World::VisitObjects(const std::function<bool(GameObject*)>& visit) const {
  // Goes depth first, parent before children; true ends the whole search. An object marked for
  // destroy is left out together with everything below it.
  std::function<bool(GameObject*)> walk = [&](GameObject* o) {
    if (o->_destroyRequested) return false;
    if (visit(o)) return true;
    for (auto& c : o->children())
      if (walk(c.get())) return true;
    return false;
  };
  // Loaded scenes in order, the surviving scene last.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& s : _scenes) {
      // The first pass takes all scenes but the surviving one, the second takes only that one.
      if ((s.get() == _ddolScene) != (pass == 1)) continue;
      for (auto& r : s->roots())
        if (walk(r.get())) return true;
    }
  return false;
}

bool World::VisitComponents(bool includeInactive, const std::function<bool(Component*)>& visit) const {
  return VisitObjects([&](GameObject* o) {
    // False here means carry on, not stop, so the walk moves on to the next object.
    if (!includeInactive && !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
      if (!c->_destroyRequested && visit(c.get())) return true;
    return false;
  });
}

GameObject* World::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  // The first active match in visiting order wins, so objects in the surviving scene come last.
  VisitObjects([&](GameObject* o) {
    if (o->tag == tag && o->activeInHierarchy()) found = o;
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  VisitObjects([&](GameObject* o) {
    if (o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    return false;
  });
  return out;
}

GameObject* World::Find(const std::string& name) const {
  GameObject* found = nullptr;
  VisitObjects([&](GameObject* o) {
    if (o->name == name && o->activeInHierarchy()) found = o;
    return found != nullptr;
  });
  return found;
}

// ---------------------------------------------------------------------------------------------
// Rosters.

void World::Enlist(Component& c) {
  // A negative roster number means the component belongs to none.
  if (c._roster < 0 || c._enlisted) return;
  c._enlisted = true;
  if (_rosters.size() <= size_t(c._roster)) _rosters.resize(size_t(c._roster) + 1);
  Roster& r = _rosters[size_t(c._roster)];
  r.members.push_back(&c);
  // Appended without regard to the hierarchy; OrderedRoster restores the order at the next
  // request.
  r.unordered = true;
}

void World::EnlistSubtree(GameObject& object) {
  for (auto& c : object.components()) Enlist(*c);
  for (auto& child : object.children()) EnlistSubtree(*child);
}

void World::Unlist(Component& c) {
  if (!c._enlisted) return;
  c._enlisted = false;
  std::vector<Component*>& members = _rosters[size_t(c._roster)].members;
  auto it = std::find(members.begin(), members.end(), &c);
  // Removing a member leaves the rest in order, so the roster need not be marked unordered.
  if (it != members.end()) members.erase(it);  // the others keep their order
}

void World::CollectEnlisted(const GameObject& object, int roster, std::vector<Component*>& out) {
  for (auto& c : object.components())
    if (c->_enlisted && c->_roster == roster) out.push_back(c.get());
  for (auto& child : object.children()) CollectEnlisted(*child, roster, out);
}

// Rebuilds the list only after an Enlist or a hierarchy move. The result refers to the stored list
// itself: enlisting, unlisting or a later rebuild changes it, so a caller that may cause these
// during its loop needs a copy.
const std::vector<Component*>& World::OrderedRoster(int roster) const {
  if (_rosters.size() <= size_t(roster)) _rosters.resize(size_t(roster) + 1);
  Roster& r = _rosters[size_t(roster)];
  if (!r.unordered && r.orderedAtMove == _hierarchyMoves) return r.members;
  // Walk the scenes as VisitObjects does; every member is on an object of a scene.
  std::vector<Component*> ordered;
  ordered.reserve(r.members.size());
  for (int pass = 0; pass < 2; ++pass)
    for (auto& s : _scenes) {
      if ((s.get() == _ddolScene) != (pass == 1)) continue;
      for (auto& root : s->roots()) CollectEnlisted(*root, roster, ordered);
    }
  r.members = std::move(ordered);
  r.unordered = false;
  r.orderedAtMove = _hierarchyMoves;
  return r.members;
}

void World::SetPhysics(std::unique_ptr<PhysicsSystem> physics) { _physics = std::move(physics); }
void World::SetAnimation(std::unique_ptr<AnimationSystem> animation) { _animation = std::move(animation); }

// These forward to the current World, so one must exist when they are called.
void Destroy(GameObject* object, float delay) { World::Current().Destroy(object, delay); }
void Destroy(Component* component, float delay) { World::Current().Destroy(component, delay); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }
