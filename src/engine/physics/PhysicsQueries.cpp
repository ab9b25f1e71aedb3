// Scene queries: rays, sweeps and overlaps, one hit per collider, filtered by layer per collider.
#include <algorithm>
#include <map>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SegmentDistance.h"

namespace {
// Infinite casts stop here; float fractions lose precision on longer ones.
constexpr float kLongestCast = 10000.0f;

// Queries that touch the Bullet world fetch it here. Bake permission for meshes is withheld, so a
// query never pays for one, and poses are left alone: a moved object is still found at its old
// place until a step or SyncTransforms runs.
PhysicsWorld::Impl& Ready() {
  PhysicsWorld::Impl& w = PhysicsWorld::Get().impl();
  w.SyncStructure(false, false);  // colliders added since the last step take part
  return w;
}

// Filtering happens twice: AcceptObject cheaply drops whole Bullet objects in the broadphase, then
// Resolve judges the single collider behind a reported hit. Both are needed because one body can
// hold colliders on different layers.
struct Filter {
  int layerMask;
  bool triggers;

  // Broadphase test: a body's parts are tested one by one later.
  bool AcceptObject(const btCollisionObject* o) const {
    // Objects without an ObjectEntry in their user pointer stand for no collider and are passed
    // over.
    auto* e = o ? static_cast<ObjectEntry*>(o->getUserPointer()) : nullptr;
    if (!e) return false;
    // Any body with solids goes through here, even if the mask excludes all of them; Resolve has
    // to be called on its hits for the mask to hold.
    if (e->IsBody()) return !static_cast<BodyState*>(e)->solids.empty();
    return Accept(*static_cast<ColliderState*>(e));
  }
  bool Accept(const ColliderState& c) const {
    if (c.trigger && !triggers) return false;
    // The layer is read from the game object at query time, not from the copy in ColliderState, so
    // a layer changed since the last step already counts.
    return LayerMask(layerMask).Contains(c.collider->gameObject()->layer);
  }
  // The collider behind a hit on object `o`, child or triangle `index`, if it passes.
  ColliderState* Resolve(const btCollisionObject* o, int index) const {
    auto* e = o ? static_cast<ObjectEntry*>(o->getUserPointer()) : nullptr;
    if (!e) return nullptr;
    // For a body the index picks a child of its shape, and an index out of range, such as -1,
    // falls back to its first solid. A standalone collider ignores the index, so a triangle number
    // does no harm there.
    ColliderState* c = e->ColliderFor(index);
    return c && Accept(*c) ? c : nullptr;
  }
};

Filter MakeFilter(int layerMask, QueryTriggerInteraction q, const PhysicsWorld::Impl& w) {
  bool triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
  return Filter{layerMask, triggers};
}

// Fills in only who was hit. Point, normal and distance keep their zero defaults, which is what an
// overlap at the start of a sweep relies on.
RaycastHit MakeHit(const ColliderState& c) {
  RaycastHit h;
  h.collider = c.collider;
  // A collider whose state has no body still asks the component for its attached one; the
  // transform below follows whichever body results.
  h.rigidbody = c.body ? c.body->rigidbody : c.collider->attachedRigidbody();
  h.transform = h.rigidbody ? &h.rigidbody->transform() : &c.collider->transform();
  return h;
}

// Keeps the nearest hit per collider, in order of first appearance.
struct HitSet {
  // A plain list searched linearly. Its order matters, since Sorted breaks ties by it.
  std::vector<std::pair<ColliderState*, RaycastHit>> hits;
  void Offer(ColliderState* c, const RaycastHit& h) {
    for (auto& [k, existing] : hits)
      if (k == c) {
        // Strictly nearer, so the first of two equal hits stays. If triangles of one mesh are met
        // at 4.0 and then 2.5, the 2.5 hit replaces the other but keeps its slot; a start overlap
        // at distance 0 is never displaced by the sweep that follows.
        if (h.distance < existing.distance) existing = h;
        return;
      }
    hits.emplace_back(c, h);
  }
  std::vector<RaycastHit> Sorted() {
    // The sort must be stable: hits at equal distance keep their order of first appearance, so
    // start overlaps stay ahead of sweep hits that are also at 0.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.second.distance < b.second.distance; });
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (auto& [c, h] : hits) out.push_back(h);
    return out;
  }
};

// Gathers hits for RaycastAll. Because the closest fraction is never lowered, Bullet does not cut
// the ray short and farther colliders are reported as well; HitSet then reduces several hits on
// one collider to the nearest.
struct AllRayHits final : btCollisionWorld::RayResultCallback {
  Filter filter;
  btVector3 from, to;
  float length;
  HitSet set;
  AllRayHits(const Filter& f, const btVector3& a, const btVector3& b, float len) : filter(f), from(a), to(b), length(len) {
    // Mesh triangles met from behind are skipped, so a ray can leave a mesh through the back of
    // its faces.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  // Overriding this replaces Bullet's own group and mask test, leaving the query's layer mask as
  // the only rule.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Shapes without parts come with no shape info; -1 then lets Resolve fall back to the body's
    // first solid.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = filter.Resolve(r.m_collisionObject, index);
    if (!c) return m_closestHitFraction;
    RaycastHit h = MakeHit(*c);
    // Bullet may give the normal in the object's frame, in which case the object's rotation turns
    // it into world space.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    h.normal = Math::Normalized(ToVec(n));
    h.point = ToVec(from.lerp(to, r.m_hitFraction));
    // The fraction runs from 0 to 1 over the cast: 0.25 of a 20 unit ray is distance 5.
    h.distance = r.m_hitFraction * length;
    set.Offer(c, h);
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // unchanged: every hit along the ray is wanted
  }
};

// Stops the ray at the first hit the filter takes: the broadphase walk ends there too.
struct AnyRayHit final : btCollisionWorld::RayResultCallback {
  Filter filter;
  explicit AnyRayHit(const Filter& f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // A hit the filter refuses leaves the fraction as it was, so the ray goes on to whatever lies
    // behind it.
    if (!filter.Resolve(r.m_collisionObject, index)) return m_closestHitFraction;
    // hasHit() looks at this pointer, so it must be set for the hit to count; the zero fraction is
    // what ends the walk.
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = 0;
    return 0;
  }
};

// The sweep's counterpart of AllRayHits. It writes into a HitSet owned by Sweep, which already
// holds the start overlaps, so a collider found both ways yields one hit. The set must outlive
// this callback.
struct AllSweepHits final : btCollisionWorld::ConvexResultCallback {
  Filter filter;
  btVector3 from, to;
  float length;
  HitSet* set;
  AllSweepHits(const Filter& f, const btVector3& a, const btVector3& b, float len, HitSet* s)
      : filter(f), from(a), to(b), length(len), set(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = filter.Resolve(r.m_hitCollisionObject, index);
    if (!c) return m_closestHitFraction;
    RaycastHit h = MakeHit(*c);
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    h.normal = Math::Normalized(ToVec(n));
    // Taken as a world position as it comes, despite the member's name; only the normal may need
    // turning.
    h.point = ToVec(r.m_hitPointLocal);
    h.distance = r.m_hitFraction * length;
    set->Offer(c, h);
    return m_closestHitFraction;
  }
};

// Colliders the query shape overlaps where it stands.
struct OverlapHits final : btCollisionWorld::ContactResultCallback {
  Filter filter;
  // The probe, compared by address to tell which side of a contact is the query's own.
  const btCollisionObject* self;
  std::vector<ColliderState*> found;
  OverlapHits(const Filter& f, const btCollisionObject* s) : filter(f), self(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap between the shapes; Bullet can report such near misses, and
    // only touching or penetrating points count as overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can be on either side of the pair, and the child index has to be taken from the
    // same side as the other object.
    bool selfFirst = w0->getCollisionObject() == self;
    ColliderState* c = filter.Resolve(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                      selfFirst ? index1 : index0);
    // One collider can give many contact points, for example one per mesh triangle, but is listed
    // once.
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// Tests the shape with a temporary object that never joins the world. The result is in the order
// Bullet reports contacts, so both callers sort it by collider id to get a repeatable order.
std::vector<ColliderState*> Overlapping(PhysicsWorld::Impl& w, btConvexShape& shape, const btTransform& pose,
                                        const Filter& filter) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapHits hits(filter, &probe);
  w.world.contactTest(&probe, hits);
  return hits.found;
}

// Shared by the sphere and box casts: it gathers overlaps at the start pose, adds the hits of the
// sweep proper to the same set, and returns them sorted by distance.
std::vector<RaycastHit> Sweep(btConvexShape& shape, const Vector3& origin, const Quaternion& orientation,
                              const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld::Impl& w = Ready();
  Filter filter = MakeFilter(layerMask, q, w);
  Vector3 dir = Math::Normalized(direction);
  // An infinite maxDistance becomes 10000 here, so the end point and the distances stay finite.
  float length = std::min(maxDistance, kLongestCast);
  btTransform start = ToBt(origin, glm::normalize(orientation));
  HitSet set;
  // The sweep itself misses what the shape already overlaps: those come first, at distance 0.
  auto overlapped = Overlapping(w, shape, start, filter);
  // These hits all have distance 0, so this id order is also their order in the result.
  std::sort(overlapped.begin(), overlapped.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (ColliderState* c : overlapped) {
    RaycastHit h = MakeHit(*c);
    // There is no surface point to report for a shape that starts inside, so the point stays zero
    // and the normal simply opposes the cast.
    h.normal = -dir;
    set.Offer(c, h);
  }
  // With no usable direction or next to no length, the query comes down to the overlap test above.
  if (length > 1e-6f && Math::SqrMagnitude(dir) > 0) {
    btTransform end = start;
    end.setOrigin(ToBt(origin + dir * length));
    AllSweepHits hits(filter, start.getOrigin(), end.getOrigin(), length, &set);
    w.world.convexSweepTest(&shape, start, end, hits, 0.0f);
  }
  return set.Sorted();
}
// How much nearer than the sphere's radius a mesh must come before a sweep is asked: Bullet's
// sweep tolerances and the float error of the proof are far below it.
constexpr float kProofSlack = 0.02f;

// Triangles of a mesh, in its own frame, that come within `reach` of segment pq.
struct NearTriangles final : btTriangleCallback {
  Vector3 p, q;
  // Squared, to match the squared distance from SegmentTriangleDistance2 without taking a root.
  float reach2;
  bool found = false;
  void processTriangle(btVector3* t, int, int) override {
    // Once one triangle is near enough the answer is settled, and the remaining ones cost only
    // this flag test.
    if (!found) found = SegmentTriangleDistance2(p, q, ToVec(t[0]), ToVec(t[1]), ToVec(t[2])) <= reach2;
  }
};

// Collects objects by bounding box alone, with no filter; NothingWithin applies the filter itself.
struct BroadphaseCandidates final : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*> objects;
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// True when nothing the filter takes lies within `reach` of the segment from-to: a sphere of a
// smaller radius moved along it can hit nothing. False when something might be there: a body
// with a part the filter takes, a shape other than a triangle mesh, or a triangle within reach.
bool NothingWithin(PhysicsWorld::Impl& w, const Vector3& from, const Vector3& to, float reach, const Filter& filter) {
  // The search box is the segment's bounds grown by the reach on every side. For a reach of 0.52
  // and a segment from (0, 1, 0) to (0, 1, 10) it spans (-0.52, 0.48, -0.52) to (0.52, 1.52,
  // 10.52).
  Vector3 slack(reach);
  BroadphaseCandidates candidates;
  w.broadphase.aabbTest(ToBt(glm::min(from, to) - slack), ToBt(glm::max(from, to) + slack), candidates);
  for (const btCollisionObject* o : candidates.objects) {
    auto* e = o ? static_cast<ObjectEntry*>(o->getUserPointer()) : nullptr;
    // Here an unidentified object counts as something that might be hit, because a wrong false
    // only costs a sweep while a wrong true would lose a hit.
    if (!e) return false;
    if (e->IsBody()) {
      // Parts of a body are not measured: one accepted part is enough to call for the sweep, and a
      // body with none is ignored.
      for (ColliderState* part : static_cast<BodyState*>(e)->solids)
        if (filter.Accept(*part)) return false;
      continue;
    }
    if (!filter.Accept(*static_cast<ColliderState*>(e))) continue;
    const btCollisionShape* shape = o->getCollisionShape();
    // Only this shape type can be cast to btBvhTriangleMeshShape below; every other accepted shape
    // is left to the sweep.
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    // A collision object's transform has no scale, so distances in the mesh's frame equal world
    // distances and the reach can be used unchanged.
    btTransform toLocal = o->getWorldTransform().inverse();
    NearTriangles near;
    near.p = ToVec(toLocal * ToBt(from));
    near.q = ToVec(toLocal * ToBt(to));
    // Bullet treats the mesh as thickened by its margin, so the margin widens the reach: 0.52 with
    // a margin of 0.04 gives 0.56, or 0.3136 squared.
    float r = reach + shape->getMargin();
    near.reach2 = r * r;
    // The box is rebuilt from the ends in the mesh's frame, since the mesh's tree is searched
    // there and not in world space.
    static_cast<const btBvhTriangleMeshShape*>(shape)->processAllTriangles(
        &near, ToBt(glm::min(near.p, near.q) - Vector3(r)), ToBt(glm::max(near.p, near.q) + Vector3(r)));
    if (near.found) return false;
  }
  return true;
}

// The ends of a cast ray: along `direction` for `maxDistance`, at most kLongestCast; false for
// no direction or no length.
bool RayEnds(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from, btVector3& to,
             float& length) {
  Vector3 dir = Math::Normalized(direction);
  length = std::min(maxDistance, kLongestCast);
  // Written as a negated comparison so that a NaN length is refused along with zero and negative
  // ones. The two end points are left unset in that case, so callers must return on false.
  if (Math::SqrMagnitude(dir) == 0 || !(length > 0)) return false;
  from = ToBt(origin);
  to = ToBt(origin + dir * length);
  return true;
}
}  // namespace

namespace Physics {

int DefaultRaycastLayers() {
  int ignore = LayerMask::NameToLayer("Ignore Raycast");
  // With the layer at index 2 this is ~(1 << 2), every bit set but bit 2. A project without a
  // layer of that name gets all layers.
  return ignore >= 0 ? ~(1 << ignore) : AllLayers;
}

Vector3 gravity() { return PhysicsWorld::Get().impl().gravity; }

// Gravity is held in several places: the value gravity() returns, the Bullet world's own, and the
// setting on each body. All are updated together, because a Bullet body carries its own gravity.
void SetGravity(const Vector3& g) {
  PhysicsWorld::Impl& w = PhysicsWorld::Get().impl();
  w.gravity = g;
  w.world.setGravity(ToBt(g));
  for (BodyState* b : w.bodies) b->ApplySettings();
}

bool queriesHitTriggers() { return PhysicsWorld::Get().impl().queriesHitTriggers; }
void SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().impl().queriesHitTriggers = hit; }

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
  PhysicsWorld::Impl& w = Ready();
  float length = 0;
  btVector3 from, to;
  if (!RayEnds(origin, direction, maxDistance, from, to, length)) return {};
  AllRayHits hits(MakeFilter(layerMask, triggers, w), from, to, length);
  w.world.rayTest(from, to, hits);
  return hits.set.Sorted();
}

// Gathers and sorts every hit to take the first, so it costs as much as RaycastAll; the overload
// without a RaycastHit is cheaper for a yes or no. On a miss `hit` is left as the caller passed
// it.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
  auto hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
  // RaycastAll's ray and filter, but any hit answers.
  PhysicsWorld::Impl& w = Ready();
  float length = 0;
  btVector3 from, to;
  if (!RayEnds(origin, direction, maxDistance, from, to, length)) return false;
  AnyRayHit hit(MakeFilter(layerMask, triggers, w));
  w.world.rayTest(from, to, hit);
  return hit.hasHit();
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                      int layerMask, QueryTriggerInteraction triggers) {
  // The floor also turns a zero or negative radius into a tiny valid sphere.
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Sweep(sphere, origin, Math::Identity, direction, maxDistance, layerMask, triggers);
}

bool SphereCastAny(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers) {
  PhysicsWorld::Impl& w = Ready();
  // The segment the sweep's centre covers, as Sweep takes it.
  Vector3 dir = Math::Normalized(direction);
  float length = std::min(maxDistance, kLongestCast);
  // When Sweep would not move the shape, the segment shrinks to the origin and the proof covers
  // just the start overlap.
  Vector3 end = length > 1e-6f && Math::SqrMagnitude(dir) > 0 ? origin + dir * length : origin;
  float sphere = std::max(radius, 1e-4f);
  // A sphere of radius 0.5 is proved clear only if nothing comes within 0.52, so a borderline case
  // goes to the real sweep and the answer agrees with SphereCastAll.
  if (NothingWithin(w, origin, end, sphere + kProofSlack, MakeFilter(layerMask, triggers, w))) return false;
  return !SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers).empty();
}

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                int layerMask, QueryTriggerInteraction triggers) {
  auto hits = SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  // A collider overlapped at the start has distance 0 and so comes out here ahead of anything
  // farther along.
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                   const Quaternion& orientation, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
  // Negative half sizes are mirrored and flat ones given a minimal thickness, so the box always
  // has volume.
  Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-4f));
  btBoxShape box(ToBt(half));
  // A btBoxShape keeps its margin inside its outer size, so a thin box needs a smaller one. A
  // smallest half size of 0.05 gives 0.01; from 0.2 upwards the limit of 0.04 applies.
  box.setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
  return Sweep(box, center, orientation, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask,
                                     QueryTriggerInteraction triggers) {
  PhysicsWorld::Impl& w = Ready();
  btSphereShape sphere(std::max(radius, 1e-4f));
  auto found = Overlapping(w, sphere, ToBt(position, Math::Identity), MakeFilter(layerMask, triggers, w));
  // Sorting by id makes the result independent of the order in which Bullet found the contacts.
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id < b->id; });
  std::vector<Collider*> out;
  for (ColliderState* c : found) out.push_back(c->collider);
  return out;
}

// The structure is synced first, so colliders added since the last step are already taken in when
// the poses are pushed. No simulation step runs.
void SyncTransforms() {
  PhysicsWorld::Impl& w = Ready();
  w.SyncPoses();
}

}  // namespace Physics
