#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace {
uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

struct Touch {
  ColliderState* a = nullptr;  // lower id
  ColliderState* b = nullptr;
  bool known = false;  // the pair's enter is reported or about to be
  bool penetrating = false;
  bool anyPoint = false;
  btVector3 impulseOnA{0, 0, 0};
  std::vector<ContactPoint> contactsOnA;
};

bool IsKinematicBody(const BodyState* b) { return b && b->kinematic(); }

// Pairs that matter: a trigger with any body around, or solids with a dynamic body among them.
bool Reportable(const ColliderState& a, const ColliderState& b) {
  // Shapes of the same body never report each other. Below, two bodiless triggers report nothing,
  // nor does a solid kinematic body against a static or another kinematic one.
  if (a.body && a.body == b.body) return false;
  if (a.trigger || b.trigger) return a.body || b.body;
  return (a.body && !IsKinematicBody(a.body)) || (b.body && !IsKinematicBody(b.body));
}

Vector3 VelocityOf(const ColliderState& c) {
  return c.body && c.body->rb ? ToVec(c.body->preStepVelocity) : Vector3(0.0f);
}
}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
  // This step's touching pairs, gathered in manifold order (a pair may come from several: the
  // parts of a compound) and then sorted by key. Only a pair about to enter keeps its contact
  // points (most pairs last many steps).
  std::vector<std::pair<uint64_t, Touch>> now;
  _touchAt.clear();
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    auto* e0 = static_cast<ObjectEntry*>(m->getBody0()->getUserPointer());
    auto* e1 = static_cast<ObjectEntry*>(m->getBody1()->getUserPointer());
    if (!e0 || !e1) continue;
    // Bullet drops pairs lazily: objects whose boxes parted no longer touch, whatever points remain.
    const btBroadphaseProxy* p0 = m->getBody0()->getBroadphaseHandle();
    const btBroadphaseProxy* p1 = m->getBody1()->getBroadphaseHandle();
    if (p0 && p1 && !TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderState* c0 = e0->ColliderFor(p.m_index0);
      ColliderState* c1 = e1->ColliderFor(p.m_index1);
      if (!c0 || !c1 || c0 == c1 || !Reportable(*c0, *c1)) continue;
      bool swapped = c0->id > c1->id;  // body0's collider is the pair's second
      uint64_t key = swapped ? PairKey(c1->id, c0->id) : PairKey(c0->id, c1->id);
      auto [at, added] = _touchAt.try_emplace(key, now.size());
      if (added) {
        now.emplace_back(key, Touch{});
        now.back().second.known = _pairs.count(key) != 0;
      }
      Touch& t = now[at->second].second;
      t.a = swapped ? c1 : c0;
      t.b = swapped ? c0 : c1;
      t.anyPoint = true;
      if (p.getDistance() <= 0) t.penetrating = true;
      if (t.known) continue;  // an enter is all the rest is for
      // The normal on body1 points toward body0: the impulse along it is what body0 received.
      btVector3 impulseOn0 = p.m_normalWorldOnB * p.getAppliedImpulse();
      t.impulseOnA += swapped ? -impulseOn0 : impulseOn0;
      ContactPoint cp;
      cp.point = ToVec(swapped ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
      cp.normal = ToVec(swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
      cp.separation = p.getDistance();
      cp.thisCollider = t.a->collider;
      cp.otherCollider = t.b->collider;
      t.contactsOnA.push_back(cp);
    }
  }
  // In key order, as the reports have always gone.
  std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

  std::vector<Event> enters, exits;
  for (auto& [key, t] : now) {
    // A pair begins when the shapes really overlap, and lasts while Bullet keeps any point.
    if (t.known || !t.penetrating) continue;
    Record r;
    r.a = t.a->collider;
    r.b = t.b->collider;
    r.idA = t.a->id;
    r.idB = t.b->id;
    r.trigger = t.a->trigger || t.b->trigger;
    _pairs.emplace(key, r);
    Event e;
    e.key = key;
    e.enter = true;
    e.impulseOnA = ToVec(t.impulseOnA);
    e.velocityOfBRelativeToA = VelocityOf(*t.b) - VelocityOf(*t.a);
    e.contactsOnA = std::move(t.contactsOnA);
    enters.push_back(std::move(e));
  }
  // Both lists are in key order: one walk finds the known pairs no longer touching.
  auto touching = now.begin();
  for (auto& [key, r] : _pairs) {
    while (touching != now.end() && touching->first < key) ++touching;
    bool stillTouching = touching != now.end() && touching->first == key && touching->second.anyPoint;
    if (stillTouching) continue;
    Event e;
    e.key = key;
    e.enter = false;
    exits.push_back(std::move(e));
  }
  // Leaving before entering: a collider crossing from one volume into the next hears it in order.
  for (auto& e : exits) _events.push_back(std::move(e));
  for (auto& e : enters) _events.push_back(std::move(e));
}

void ContactTracker::Deliver() {
  // Walking a local list keeps the loop valid if a handler leads to Clear; the events left over
  // then find no pair and are dropped.
  auto events = std::move(_events);
  _events.clear();
  for (const Event& e : events) {
    auto it = _pairs.find(e.key);
    if (it == _pairs.end()) continue;  // ended by a removal meanwhile
    if (e.enter) {
      // A copy, because handlers may erase the record while its handles are still in use.
      Record r = it->second;
      if (r.enteredA || r.enteredB) continue;
      Collider* a = r.a.Get();
      Collider* b = r.b.Get();
      if (!a || !b || !a->IsInSimulation() || !b->IsInSimulation()) {
        // Nobody has heard this enter, so the pair goes without an exit.
        _pairs.erase(it);
        continue;
      }
      // Marked before the call: if A's handler removes a collider, ColliderRemoved sends the exit
      // to A and not to B, which never heard the enter.
      it->second.enteredA = true;
      DeliverSide(r.a, r.b, r.trigger, true, &e, true);
      // The first side's handlers may have ended the pair (its exit then went to side A).
      it = _pairs.find(e.key);
      if (it == _pairs.end() || !r.a || !r.b) continue;
      it->second.enteredB = true;
      DeliverSide(r.b, r.a, r.trigger, true, &e, false);
    } else {
      Record r = it->second;
      // Erased first, so a removal inside an exit handler can't report the same exit again.
      _pairs.erase(it);
      if (r.enteredA) DeliverSide(r.a, r.b, r.trigger, false, &e, true);
      if (r.enteredB) DeliverSide(r.b, r.a, r.trigger, false, &e, false);
    }
  }
}

void ContactTracker::ColliderRemoved(ColliderState& c) {
  // All matching pairs leave the map before any handler runs, since a handler may remove further
  // colliders and change _pairs during the walk.
  std::vector<Record> ended;
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    if (it->second.idA == c.id || it->second.idB == c.id) {
      ended.push_back(it->second);
      it = _pairs.erase(it);
    } else {
      ++it;
    }
  }
  for (const Record& r : ended) {
    if (r.enteredA) DeliverSide(r.a, r.b, r.trigger, false, nullptr, true);
    if (r.enteredB) DeliverSide(r.b, r.a, r.trigger, false, nullptr, false);
  }
}

void ContactTracker::Clear() {
  _pairs.clear();
  _events.clear();
}

void ContactTracker::DeliverSide(const Handle<Collider>& self, const Handle<Collider>& other, bool trigger,
                                 bool enter, const Event* event, bool selfIsA) {
  Collider* s = self.Get();
  Collider* o = other.Get();
  if (!s || !o) return;
  // Handles, not pointers: a handler on the first object may destroy the second.
  std::vector<Handle<GameObject>> targets{Handle<GameObject>(s->gameObject())};
  if (Rigidbody* rb = s->attachedRigidbody(); rb && rb->gameObject() != s->gameObject())
    targets.emplace_back(rb->gameObject());

  Collision collision;
  Handle<Rigidbody> otherBody;
  if (!trigger) {
    collision.collider = o;
    collision.rigidbody = o->attachedRigidbody();
    otherBody = collision.rigidbody;
    collision.gameObject = collision.rigidbody ? collision.rigidbody->gameObject() : o->gameObject();
    collision.transform = &collision.gameObject->transform();
    if (event) {
      // Stored values are from A's side. If A falls at 3 onto a static B, A is told +3 upward and
      // B is told -3.
      float sign = selfIsA ? 1.0f : -1.0f;
      collision.impulse = event->impulseOnA * sign;
      collision.relativeVelocity = event->velocityOfBRelativeToA * sign;
      collision.contacts = event->contactsOnA;
      for (auto& cp : collision.contacts) {
        if (!selfIsA) {
          cp.normal = -cp.normal;
          std::swap(cp.thisCollider, cp.otherCollider);
        }
      }
    }
  }

  for (auto& target : targets) {
    GameObject* obj = target.Get();
    if (!obj || !obj->IsAlive() || !obj->activeInHierarchy()) continue;
    std::vector<Handle<Component>> components;
    // The list is copied because a handler may add or remove components on this object.
    for (auto& c : obj->components()) components.emplace_back(c.get());
    for (auto& h : components) {
      Component* c = h.Get();
      if (!c || !c->IsAlive()) continue;
      // A handler may have destroyed either party or switched this object off.
      if (!self || !other) return;
      // Leaves just this object; the body's object can still be told.
      if (!target || !target->activeInHierarchy()) break;
      // The same Collision serves all the handlers, so a body destroyed by one must not reach the
      // next as a dangling pointer.
      if (collision.rigidbody && !otherBody) collision.rigidbody = nullptr;
      Collider& otherCollider = *other.Get();
      if (trigger) {
        if (enter)
          c->OnTriggerEnter(otherCollider);
        else
          c->OnTriggerExit(otherCollider);
      } else {
        if (enter)
          c->OnCollisionEnter(collision);
        else
          c->OnCollisionExit(collision);
      }
    }
  }
}
