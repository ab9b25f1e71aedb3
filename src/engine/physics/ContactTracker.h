#pragma once
// Engine-only: turns Bullet's contact manifolds into enter/exit reports per collider pair and
// delivers them. Reports are collected after the step and delivered afterwards with liveness
// checks, so a handler may disable or destroy anything, the other party included.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Collision.h"

class btDispatcher;
class Collider;
struct ColliderState;

class ContactTracker {
 public:
  // Reads the manifolds after a step and queues the pairs that began or stopped touching.
  void Collect(btDispatcher& dispatcher);
  // Sends the queued reports to the components of both parties.
  void Deliver();
  // The collider leaves the world: its open pairs end now, and whoever saw an enter gets the exit.
  void ColliderRemoved(ColliderState& c);
  // Forgets every pair without reporting (the world is going away).
  void Clear();
  int PairCount() const { return static_cast<int>(_pairs.size()); }

 private:
  struct Record {
    Handle<Collider> a, b;  // a has the lower id
    uint32_t idA = 0, idB = 0;
    bool trigger = false;
    bool enteredA = false, enteredB = false;  // whether each side got the enter
  };
  struct Event {
    uint64_t key = 0;
    bool enter = false;
    Vector3 impulseOnA{0.0f};
    Vector3 velocityOfBRelativeToA{0.0f};
    std::vector<ContactPoint> contactsOnA;  // points and normals as A sees them
  };
  // Sends one report to `self`'s components (and its body's object's, when different).
  void DeliverSide(const Handle<Collider>& self, const Handle<Collider>& other, bool trigger, bool enter,
                   const Event* event, bool selfIsA);

  std::map<uint64_t, Record> _pairs;  // pairs whose enter is reported or about to be
  std::vector<Event> _events;
  std::unordered_map<uint64_t, size_t> _touchAt;  // scratch of Collect: a pair's place in its list
};
