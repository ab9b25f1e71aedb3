#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace {
// Bullet offers one global hook for new contact points; every physics world shares it.
void InstallContactHook() { gContactAddedCallback = PhysicsContactAdded; }

// Exact on purpose: the compared poses come from the same computation, so an untouched object
// matches bit for bit and a slight move by game code still counts.
bool SamePose(const btTransform& a, const btTransform& b) { return a == b; }

// A move too big for contact points to follow: the pairs had better start over.
bool Jump(const btTransform& from, const btTransform& to) {
  // Squared lengths save a root: a move of 0.3 gives 0.09, above 0.0625, and is a jump; a move of
  // 0.2 gives 0.04 and is not.
  if ((to.getOrigin() - from.getOrigin()).length2() > 0.25f * 0.25f) return true;
  return from.getRotation().angleShortestPath(to.getRotation()) > 0.17f;  // about 10 degrees
}

// For poses that are recomputed through inverses and products and so differ by rounding. An exact
// test would rebuild a body's shape again and again.
bool NearlySamePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // q and -q are the same rotation, so the sign of the dot product is dropped before it is
  // compared with 1.
  return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

// Wakes every dynamic body whose box meets the area.
struct WakeCallback final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // upcast gives null for plain collision objects, such as triggers and static colliders, so
    // these are passed over.
    if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    return true;
  }
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// Entries.

GameObject& ColliderState::gameObject() const { return *collider->gameObject(); }
GameObject& BodyState::gameObject() const { return *rigidbody->gameObject(); }
bool BodyState::kinematic() const { return rigidbody->isKinematic(); }
bool ObjectEntry::HasDynamicBody() const { return body && !body->kinematic(); }

void BodyState::Activate() {
  if (!rb) return;
  if (kinematic())
    rb->forceActivationState(DISABLE_DEACTIVATION);
  else {
    // Bullet's ordinary state change refuses to leave DISABLE_DEACTIVATION. Without the forced
    // change, a body that was kinematic and is now dynamic could not fall asleep again.
    if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    rb->activate(true);
  }
}

// Pushes the component's settings into the Bullet body. The collision shape, the solids list and
// the world transform must be set beforehand, since inertia, sweeping and the inertia tensor are
// worked out from them.
void BodyState::ApplySettings() {
  const Rigidbody& r = *rigidbody;
  btCollisionShape* shape = rb->getCollisionShape();
  int flags = rb->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  if (r.isKinematic()) {
    // Zero mass makes the body immovable for the solver: it pushes others and is not pushed back.
    rb->setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btScalar m = r.mass();
    btVector3 inertia(0, 0, 0);
    // A solid ball has inertia 0.4 * m * r * r, which for r = 0.5 is 0.1 * m; a mass of 2 gives
    // 0.2 on each axis. An empty shape could not supply a usable inertia.
    if (solids.empty())
      inertia = btVector3(1, 1, 1) * (0.1f * m);  // a ball of radius 0.5 for a body without shape
    else
      shape->calculateLocalInertia(m, inertia);
    rb->setMassProps(m, inertia);
  }
  // The flag makes Bullet call PhysicsContactAdded for this body's new contact points. It is set
  // only where a concave mesh is the body's sole shape.
  if (solids.size() == 1 && solids[0]->bake.concaveMesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Must follow setMassProps, which marks a body of zero mass as static by itself. Writing the
  // prepared flags afterwards leaves a kinematic body kinematic only.
  rb->setCollisionFlags(flags);
  rb->updateInertiaTensor();

  // The flag matters when the body enters the world: without it, addRigidBody would overwrite a
  // gravity of zero with the world's.
  if (r.useGravity() && !r.isKinematic()) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(world->gravity));
  } else {
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  rb->setDamping(0, 0);  // drag is ours, applied after each step

  auto c = r.constraints();
  auto freeze = [&](RigidbodyConstraints f) { return HasConstraints(c, f) ? 0.0f : 1.0f; };
  // A factor of 0 freezes an axis and 1 leaves it free, so freezing only X gives (0, 1, 1). Step
  // and WriteBack read these factors back to hold velocities and positions.
  rb->setLinearFactor(btVector3(freeze(RigidbodyConstraints::FreezePositionX),
                                freeze(RigidbodyConstraints::FreezePositionY),
                                freeze(RigidbodyConstraints::FreezePositionZ)));
  rb->setAngularFactor(btVector3(freeze(RigidbodyConstraints::FreezeRotationX),
                                 freeze(RigidbodyConstraints::FreezeRotationY),
                                 freeze(RigidbodyConstraints::FreezeRotationZ)));

  // Fast small bodies sweep their motion so they cannot pass through thin ground in one step.
  if (!r.isKinematic() && solids.size() == 1 && shape->isConvex() && solids[0]->bake.innerRadius > 0) {
    // With an inner radius of 0.5, the sweep starts once a step moves the body more than 0.5, and
    // it uses a sphere of radius 0.45, which stays inside the shape.
    float inner = solids[0]->bake.innerRadius;
    rb->setCcdMotionThreshold(inner);
    rb->setCcdSweptSphereRadius(inner * 0.9f);
  } else {
    // A threshold of zero turns sweeping off. It has to be written, because the body may have had
    // a single convex shape before.
    rb->setCcdMotionThreshold(0);
    rb->setCcdSweptSphereRadius(0);
  }

  if (!solids.empty()) {
    // The whole body takes its surface from its first solid, the one registered earliest.
    // Frictions of 0.4 and 0.9 meet as sqrt(0.4) * sqrt(0.9) = 0.6; a negative friction counts as
    // 0, since its root would be NaN.
    const Collider& first = *solids[0]->collider;
    // Bullet multiplies the two frictions; square roots make that their geometric mean.
    rb->setFriction(std::sqrt(std::max(0.0f, first.friction())));
    rb->setRestitution(first.bounciness());
  }
  Activate();
}

// Places the body at once, without motion; pose is the body's own pose, with offset already
// applied, not the object's. Velocities are kept. The teleported flag lasts until the end of
// SyncPoses, so that triggers riding on the body drop their old pairs too.
void BodyState::Teleport(const btTransform& pose) {
  rb->setWorldTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  if (inWorld) world->ForgetPairs(*rb);
  teleported = true;
  Activate();
}

// Bullet takes the filter group and mask on insertion, so a changed layer needs the body taken out
// and put back. A body without solids gets mask 0 and meets nothing.
void BodyState::Readd() {
  if (!inWorld) return;
  world->world.removeRigidBody(rb.get());
  int mask = solids.empty() ? 0 : PhysicsWorld::Impl::MaskOf(layer);
  world->world.addRigidBody(rb.get(), PhysicsWorld::Impl::GroupOf(layer), mask);
  Activate();
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both sides must accept the other's layer; one refusal is enough to drop the pair.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* e0 = o0 ? static_cast<ObjectEntry*>(o0->getUserPointer()) : nullptr;
  auto* e1 = o1 ? static_cast<ObjectEntry*>(o1->getUserPointer()) : nullptr;
  // Objects that carry no entry are judged by their layers alone.
  if (!e0 || !e1) return true;
  if (e0->body && e0->body == e1->body) return false;  // parts of one body never meet
  if (!e0->body && !e1->body) return false;            // static against static
  if (e0->trigger || e1->trigger) return true;
  // Two solids need at least one dynamic body between them: kinematic against static or against
  // kinematic is dropped here, while a trigger has already passed above.
  return e0->HasDynamicBody() || e1->HasDynamicBody();
}

// ---------------------------------------------------------------------------------------------
// The world.

PhysicsWorld::Impl::Impl() {
  InstallContactHook();
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Bullet then handles overlapping pairs in sorted order, so the result of a step does not hang
  // on the pair cache's hash order.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  world.setForceUpdateAllAabbs(false);  // static objects update their boxes when they move
}

// Takes things apart from the outside in: joints let go of bodies, then Bullet's world lets go of
// its objects, and only then are the states that own those objects destroyed.
PhysicsWorld::Impl::~Impl() {
  contacts.Clear();
  for (JointState* j : joints) Unlink(*j);
  for (JointState* j : std::vector<JointState*>(joints)) j->joint->_state.reset();
  for (ColliderState* c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    c->object.reset();
    c->place = ColliderState::Place::None;
  }
  for (BodyState* b : bodies)
    if (b->inWorld) world.removeRigidBody(b->rb.get());
  // The components outlive this world only in odd teardown orders; they forget it.
  for (ColliderState* c : std::vector<ColliderState*>(colliders)) c->collider->_state.reset();
  for (BodyState* b : std::vector<BodyState*>(bodies)) b->rigidbody->_state.reset();
}

int PhysicsWorld::Impl::LayerOf(const GameObject& o) const {
  // A layer outside the valid range is treated as layer 0.
  return (o.layer >= 0 && o.layer < ProjectSettings::kLayerCount) ? o.layer : 0;
}

int PhysicsWorld::Impl::MaskOf(int layer) {
  // Masking with 31 keeps the index between 0 and 31; a layer of 33 would read entry 1.
  return static_cast<int>(ProjectSettings::Current().collisionMatrix[static_cast<size_t>(layer & 31)]);
}

// Looks for the nearest body, starting at the object itself, so a body on the collider's own
// object wins over one on a parent. Null means the collider is static.
BodyState* PhysicsWorld::Impl::BodyFor(const GameObject& o) const {
  for (const GameObject* p = &o; p; p = p->parent()) {
    auto it = bodyByObject.find(p);
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

// Only registers the collider; its shape and Bullet object come with the next SyncStructure. The
// id grows with registration and later decides the order of solids in a body and the rank of
// seams.
void PhysicsWorld::Impl::AddCollider(Collider& c) {
  assert(!c._state && "PhysicsWorld: collider added twice");
  auto state = std::make_unique<ColliderState>();
  state->collider = &c;
  state->world = this;
  state->id = nextId++;
  colliders.push_back(state.get());
  c._state = std::move(state);
  structureDirty = true;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c, bool report) {
  // Taking the state out first leaves the component unregistered from here on, and a second
  // removal finds null and returns. The state itself lives until the end of the call, so the
  // contact report can still read it.
  std::unique_ptr<ColliderState> state = std::move(c._state);
  if (!state) return;
  Unplace(*state);
  colliders.erase(std::find(colliders.begin(), colliders.end(), state.get()));
  structureDirty = true;
  // A body's compound may still point at this shape until it is rebuilt.
  retired.push_back(std::move(state->bake));
  if (report) contacts.ColliderRemoved(*state);
}

// Creates the Bullet body with an empty shape but leaves it out of the world; SyncStructure
// inserts it through RebuildBody once its solids are known.
void PhysicsWorld::Impl::AddBody(Rigidbody& r) {
  assert(!r._state && "PhysicsWorld: body added twice");
  auto state = std::make_unique<BodyState>();
  BodyState& b = *state;
  b.rigidbody = &r;
  b.world = this;
  // A body is its own entry's body, which lets PairFilter compare bodies and colliders by the same
  // pointer.
  b.body = &b;
  b.order = nextId++;
  btRigidBody::btRigidBodyConstructionInfo info(r.mass(), nullptr, &b.emptyShape);
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserPointer(&b);
  b.rb->setSleepingThresholds(0.1f, 0.1f);
  btTransform pose = ObjectPose(*r.gameObject());
  b.rb->setWorldTransform(pose);
  b.rb->setInterpolationWorldTransform(pose);
  b.syncedObjectPose = pose;
  b.ApplySettings();
  // Velocities stored on the component carry over to the new body. This follows ApplySettings,
  // which zeroes the motion of kinematic bodies.
  if (!r.isKinematic()) {
    b.rb->setLinearVelocity(ToBt(r._velocity));
    b.rb->setAngularVelocity(ToBt(r._angularVelocity));
  }
  bodies.push_back(&b);
  bodyByObject[r.gameObject()] = &b;
  r._state = std::move(state);
  structureDirty = true;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& r) {
  std::unique_ptr<BodyState> state = std::move(r._state);
  if (!state) return;
  BodyState& b = *state;
  // Its joints go first: Bullet's constraints point at the body.
  for (JointState* j : joints)
    if (j->a == &b || j->b == &b) Unlink(*j);
  if (b.inWorld) world.removeRigidBody(b.rb.get());
  b.inWorld = false;
  // Its colliders become static (or join another body) at the next sync; their pairs live on.
  for (ColliderState* c : colliders) {
    if (c->body != &b) continue;
    // Unplace must run before body is cleared, because it takes the collider out of that body's
    // solids.
    Unplace(*c);
    c->body = nullptr;
  }
  bodies.erase(std::find(bodies.begin(), bodies.end(), &b));
  bodyByObject.erase(r.gameObject());
  r._velocity = Vector3(0.0f);
  r._angularVelocity = Vector3(0.0f);
  structureDirty = true;
}

// Takes the collider out of Bullet or out of its body's list, but keeps the bake, so Place can use
// it again without baking. The body's shape is only marked dirty; it still holds the old part
// until RebuildBody runs.
void PhysicsWorld::Impl::Unplace(ColliderState& c) {
  UnlistSeams(c);
  if (c.place == ColliderState::Place::Standalone && c.object) {
    world.removeCollisionObject(c.object.get());
    c.object.reset();
  } else if (c.place == ColliderState::Place::InBody && c.body) {
    auto& s = c.body->solids;
    s.erase(std::remove(s.begin(), s.end(), &c), s.end());
    c.body->shapeDirty = true;
  }
  c.place = ColliderState::Place::None;
  c.childIndex = -1;
}

// A solid under a body joins that body's shape; a trigger or a collider without a body gets a
// collision object of its own. The bake must already exist, as its shape and local frame are used
// here.
void PhysicsWorld::Impl::Place(ColliderState& c, BodyState* body) {
  GameObject& go = c.gameObject();
  c.body = body;
  c.trigger = c.collider->isTrigger();
  if (body && !c.trigger) {
    auto& s = body->solids;
    // Inserting by id keeps the order independent of when a part was moved or reattached. This
    // matters because solids[0] gives the body its layer and material.
    s.insert(std::upper_bound(s.begin(), s.end(), &c, [](auto* a, auto* b) { return a->id < b->id; }), &c);
    body->shapeDirty = true;
    c.place = ColliderState::Place::InBody;
    return;
  }
  c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.bake.shape.get());
  o.setUserPointer(&c);
  int flags = 0;
  // Bullet still finds the overlap of a trigger but applies no push.
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.bake.concaveMesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(flags);
  // Bodies' triggers follow them and stay awake; static objects sleep, so Bullet skips their
  // boxes each step (they are updated when they move) and their pairs with sleeping bodies.
  o.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setFriction(std::sqrt(std::max(0.0f, c.collider->friction())));
  o.setRestitution(c.collider->bounciness());
  c.syncedPose = ObjectPose(go) * c.bake.localFrame;
  o.setWorldTransform(c.syncedPose);
  o.setInterpolationWorldTransform(c.syncedPose);
  c.layer = LayerOf(go);
  world.addCollisionObject(&o, GroupOf(c.layer), MaskOf(c.layer));
  c.place = ColliderState::Place::Standalone;
  c.materialDirty = false;
  ListSeams(c);
}

bool PhysicsWorld::Impl::Bake(ColliderState& c) {
  ShapeBake fresh;
  Vector3 scale = c.gameObject().transform().lossyScale();
  // Bullet cannot simulate a concave triangle mesh as a moving dynamic body, so solid parts of
  // dynamic bodies ask for a convex shape.
  fresh.preferConvex = c.body && !c.body->kinematic() && !c.collider->isTrigger();
  c.collider->Bake(fresh, scale);
  // A collider that yields no shape gets an empty one, so the code that follows can rely on a
  // non-null pointer.
  if (!fresh.shape) fresh.shape = std::make_unique<btEmptyShape>();
  if (fresh.isMesh) ++bakesThisStep;
  UnlistSeams(c);  // before its edge data goes
  ShapeBake old = std::move(c.bake);
  c.bake = std::move(fresh);
  c.hasBake = true;
  c.shapeDirty = false;
  c.bakedScale = scale;
  if (c.place == ColliderState::Place::Standalone && c.object) {
    btCollisionObject& o = *c.object;
    btVector3 oldLo, oldHi, newLo, newHi;
    // The old box has to be read while the object still has its old shape and pose; it is needed
    // below to wake what rested there.
    o.getCollisionShape()->getAabb(o.getWorldTransform(), oldLo, oldHi);
    o.setCollisionShape(c.bake.shape.get());
    int flags = o.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.bake.concaveMesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o.setCollisionFlags(flags);
    c.syncedPose = ObjectPose(c.gameObject()) * c.bake.localFrame;
    o.setWorldTransform(c.syncedPose);
    o.setInterpolationWorldTransform(c.syncedPose);
    if (old.concaveMesh && c.bake.concaveMesh) {
      // Mesh for mesh: the pairs and their contact points stay (a body resting on the ground
      // keeps its support and warm start); only points over vanished triangles go.
      world.updateSingleAabb(&o);
      DropStaleContacts(o, *static_cast<btBvhTriangleMeshShape*>(c.bake.shape.get()));
    } else {
      // Recreates the broadphase proxy, so the pairs and their contact points start over. Bullet
      // picks a pair's collision algorithm by shape type, and an old one would not suit the new
      // shape.
      world.refreshBroadphaseProxy(&o);
      world.updateSingleAabb(&o);
    }
    c.bake.shape->getAabb(c.syncedPose, newLo, newHi);
    // Bullet leaves sleeping bodies hanging where ground vanished: wake the changed area.
    newLo.setMin(oldLo);
    newHi.setMax(oldHi);
    WakeArea(newLo, newHi);
    ListSeams(c);
    // `old` (shape, mesh data, edge info) goes here, after Bullet let go of it.
  } else if (c.place == ColliderState::Place::InBody && c.body) {
    c.body->shapeDirty = true;
    // The body still points at the old shape until RebuildBody replaces it, so the old bake is
    // parked in retired, which SyncStructure empties after the rebuilds.
    retired.push_back(std::move(old));
  }
  return true;
}

void PhysicsWorld::Impl::ForgetPairs(btCollisionObject& o) {
  // Points from the old place would claim contact (even deep overlap) until something replaced them.
  if (o.getBroadphaseHandle()) world.getPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), &dispatcher);
}

namespace {
bool IsStaticGround(const ColliderState& c) {
  return c.place == ColliderState::Place::Standalone && c.object && !c.body && !c.trigger && c.bake.concaveMesh;
}
}  // namespace

// Hands the seam list pointers into c.bake and a copy of syncedPose. The collider must therefore
// be unlisted before its bake is replaced and listed again after its pose changes; Relink follows
// at the end of both sync passes.
void PhysicsWorld::Impl::ListSeams(ColliderState& c) {
  if (!IsStaticGround(c)) return;
  SeamMesh& m = c.seam;
  m.info = c.bake.triangleInfo.get();
  m.open = &c.bake.openEdges;
  m.pose = c.syncedPose;
  m.rank = c.id;  // registration order: of several neighbours on one edge, the first joins
  seams.List(m);
}

void PhysicsWorld::Impl::UnlistSeams(ColliderState& c) { seams.Unlist(c.seam); }

void PhysicsWorld::Impl::WakeArea(const btVector3& lo, const btVector3& hi) {
  WakeCallback wake;
  // The margin of 0.05 catches bodies that rest against the area without quite overlapping it.
  broadphase.aabbTest(lo - btVector3(0.05f, 0.05f, 0.05f), hi + btVector3(0.05f, 0.05f, 0.05f), wake);
}

namespace {
struct NearestTriangle final : btTriangleCallback {
  Vector3 point;
  // Starts huge, so a search that meets no triangle reads as far away and the contact point is
  // dropped.
  float best2 = BT_LARGE_FLOAT;
  void processTriangle(btVector3* t, int, int) override {
    Vector3 q = ClosestOnTriangle(point, ToVec(t[0]), ToVec(t[1]), ToVec(t[2]));
    best2 = std::min(best2, Math::SqrMagnitude(q - point));
  }
};
}  // namespace

// Checks the contact points of a swapped mesh against its new triangles and removes those with no
// triangle near. Points are compared in the mesh's own space, so the object's pose plays no part.
void PhysicsWorld::Impl::DropStaleContacts(btCollisionObject& o, btBvhTriangleMeshShape& mesh) {
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    bool meshFirst = m->getBody0() == &o;
    if (!meshFirst && m->getBody1() != &o) continue;
    float tolerance = std::max(m->getContactBreakingThreshold(), 0.01f);
    // Counts down because removing a point moves the last one into its slot; going up would skip
    // that one.
    for (int j = m->getNumContacts() - 1; j >= 0; --j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      NearestTriangle nearest;
      btVector3 local = meshFirst ? p.m_localPointA : p.m_localPointB;
      nearest.point = ToVec(local);
      btVector3 reach(tolerance, tolerance, tolerance);
      mesh.processAllTriangles(&nearest, local - reach, local + reach);
      // With a tolerance of 0.02, a point 0.03 from the nearest triangle gives 0.0009 against
      // 0.0004 and goes.
      if (nearest.best2 > tolerance * tolerance) m->removeContactPoint(j);
    }
  }
}

// Builds the body's shape from its solids and puts it back into the world. No solids give the
// empty shape, one gives its shape directly, several give a compound. The offset runs from the
// object's frame to the body's: body pose = object pose * offset, and WriteBack uses the inverse.
void PhysicsWorld::Impl::RebuildBody(BodyState& b) {
  GameObject& go = b.gameObject();
  btTransform objectPose = ObjectPose(go);
  btTransform toObject = objectPose.inverse();
  // Despite the name, this frame is relative to the body's object, not to the shifted Bullet frame
  // worked out below.
  for (ColliderState* s : b.solids) s->frameInBody = toObject * ObjectPose(s->gameObject()) * s->bake.localFrame;

  std::unique_ptr<btCompoundShape> previous = std::move(b.compound);
  btCollisionShape* shape = &b.emptyShape;
  btTransform offset = btTransform::getIdentity();
  if (b.solids.size() == 1) {
    shape = b.solids[0]->bake.shape.get();
    offset = b.solids[0]->frameInBody;
    b.solids[0]->childIndex = 0;
  } else if (b.solids.size() > 1) {
    // The body's frame sits at the volume-weighted centre of its parts.
    btVector3 centre(0, 0, 0);
    btScalar total = 0;
    for (ColliderState* s : b.solids) {
      // Volumes 1 at x = 0 and 3 at x = 4 put the centre at 12 / 4 = 3, and the parts then sit at
      // -3 and 1. The small minimum keeps the total above zero when parts report no volume.
      btScalar w = std::max(s->bake.volume, 1e-6f);
      centre += s->frameInBody.getOrigin() * w;
      total += w;
    }
    offset.setOrigin(centre / total);
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    btTransform fromBody = offset.inverse();
    for (size_t i = 0; i < b.solids.size(); ++i) {
      b.compound->addChildShape(fromBody * b.solids[i]->frameInBody, b.solids[i]->bake.shape.get());
      b.solids[i]->childIndex = static_cast<int>(i);
    }
    shape = b.compound.get();
  }

  // The body leaves the world while its shape changes and comes back with a fresh box, layer and
  // mask.
  if (b.inWorld) world.removeRigidBody(b.rb.get());
  btVector3 v = b.rb->getLinearVelocity(), w = b.rb->getAngularVelocity();
  b.rb->setCollisionShape(shape);
  btTransform pose = objectPose * offset;
  b.rb->setWorldTransform(pose);
  b.rb->setInterpolationWorldTransform(pose);
  b.offset = offset;
  b.layer = LayerOf(b.solids.empty() ? go : b.solids[0]->gameObject());
  b.ApplySettings();
  // A dynamic body keeps its motion through a rebuild; a kinematic one stays at the zero velocity
  // ApplySettings gave it.
  if (!b.rigidbody->isKinematic()) {
    b.rb->setLinearVelocity(v);
    b.rb->setAngularVelocity(w);
  }
  world.addRigidBody(b.rb.get(), GroupOf(b.layer), b.solids.empty() ? 0 : MaskOf(b.layer));
  b.inWorld = true;
  b.Activate();
  b.syncedObjectPose = ObjectPose(go);
  b.shapeDirty = false;
  ++b.generation;  // its joints take the new offset
  for (ColliderState* s : b.solids) s->materialDirty = false;
  // `previous` goes here, after the body took its new shape.
}

void PhysicsWorld::Impl::SyncStructure(bool full, bool bakeMeshes) {
  if (!full && !structureDirty) return;
  // Who belongs where: a collider joins the nearest body above it unless it is a trigger. Only a
  // collider or body that joined or left (structureDirty) or a live object's new parent changes
  // the nearest body; without them, a placed collider whose trigger flag held stays right.
  const World* current = World::HasCurrent() ? &World::Current() : nullptr;
  uint64_t moves = current ? current->hierarchyMoves() : 0;
  bool membershipMayChange = structureDirty || current != membershipWorld || moves != membershipMoves;
  membershipWorld = current;
  membershipMoves = moves;
  for (ColliderState* c : colliders) {
    bool trigger = c->collider->isTrigger();
    if (!membershipMayChange && c->place != ColliderState::Place::None && c->trigger == trigger) continue;
    BodyState* want = BodyFor(c->gameObject());
    bool wantInBody = want && !trigger;
    bool placed = c->place != ColliderState::Place::None;
    bool right = placed && c->body == want && c->trigger == trigger &&
                 (c->place == ColliderState::Place::InBody) == wantInBody;
    if (!right) {
      Unplace(*c);
      c->body = want;
    }
  }
  // Shapes: new colliders always; changes to existing ones only before a step.
  for (ColliderState* c : colliders) {
    bool preferConvex = c->body && !c->body->kinematic() && !c->collider->isTrigger();
    bool needs = !c->hasBake;
    if (!needs && full) {
      Vector3 scale = c->gameObject().transform().lossyScale();
      needs = c->shapeDirty || scale != c->bakedScale || (c->bake.isMesh && c->bake.preferConvex != preferConvex);
      if (!needs && bakeMeshes) needs = c->collider->SourceChanged();
    }
    if (needs) Bake(*c);
    if (c->place == ColliderState::Place::None) Place(*c, c->body);
  }
  for (BodyState* b : bodies)
    if (b->shapeDirty || !b->inWorld) RebuildBody(*b);
  seams.Relink();
  retired.clear();
  structureDirty = false;
}

void PhysicsWorld::Impl::SyncPoses() {
  for (BodyState* b : bodies) {
    if (!b->inWorld) continue;
    GameObject& go = b->gameObject();
    // Not moved since it was last found in place (static, sleeping, or simply left alone): with
    // no move asked for and no part on a child object, there is nothing to do.
    uint32_t version = go.transform().worldPoseVersion();
    bool partsOnChildren = false;
    for (ColliderState* s : b->solids) partsOnChildren = partsOnChildren || &s->gameObject() != &go;
    if (b->poseChecked && b->checkedPoseVersion == version && !partsOnChildren && !b->hasMovePosition &&
        !b->hasMoveRotation)
      continue;
    // A part on a child object that game code moved: rebuild the body's shape.
    for (ColliderState* s : b->solids) {
      if (&s->gameObject() == &go) continue;
      btTransform frame = ObjectPose(go).inverse() * ObjectPose(s->gameObject()) * s->bake.localFrame;
      if (!NearlySamePose(frame, s->frameInBody)) {
        RebuildBody(*b);
        break;
      }
    }
    btRigidBody& rb = *b->rb;
    btTransform objectPose = ObjectPose(go);
    if (b->hasMovePosition || b->hasMoveRotation) {
      if (b->hasMovePosition) objectPose.setOrigin(ToBt(b->movePosition));
      if (b->hasMoveRotation) objectPose.setRotation(ToBt(glm::normalize(b->moveRotation)));
      b->hasMovePosition = b->hasMoveRotation = false;
      btTransform target = objectPose * b->offset;
      // A kinematic body takes the move as motion (and pushes); a dynamic one is placed there.
      if (!b->kinematic()) {
        b->Teleport(target);
        go.transform().SetPositionAndRotation(ToVec(objectPose.getOrigin()), ToQuat(objectPose.getRotation()));
        b->syncedObjectPose = ObjectPose(go);
      } else {
        rb.setWorldTransform(target);
        b->movedKinematic = true;
        b->moveObjectPose = objectPose;
      }
      b->Activate();
      continue;
    }
    b->poseChecked = true;
    b->checkedPoseVersion = go.transform().worldPoseVersion();
    if (SamePose(objectPose, b->syncedObjectPose)) continue;
    // Game code moved the object: a kinematic body travels there, a dynamic one is placed there.
    btTransform target = objectPose * b->offset;
    if (b->kinematic()) {
      rb.setWorldTransform(target);
    } else if (Jump(rb.getWorldTransform(), target)) {
      b->Teleport(target);
    } else {
      rb.setWorldTransform(target);
      rb.setInterpolationWorldTransform(target);
      b->Activate();
    }
    b->syncedObjectPose = objectPose;
  }

  for (ColliderState* c : colliders) {
    if (c->place != ColliderState::Place::Standalone || !c->object) continue;
    btCollisionObject& o = *c->object;
    GameObject& go = c->gameObject();
    int layer = LayerOf(go);
    if (layer != c->layer) {
      c->layer = layer;
      o.getBroadphaseHandle()->m_collisionFilterGroup = GroupOf(layer);
      o.getBroadphaseHandle()->m_collisionFilterMask = MaskOf(layer);
      world.refreshBroadphaseProxy(&o);
    }
    if (c->materialDirty) {
      o.setFriction(std::sqrt(std::max(0.0f, c->collider->friction())));
      o.setRestitution(c->collider->bounciness());
      c->materialDirty = false;
    }
    uint32_t version = go.transform().worldPoseVersion();
    if (c->poseChecked && c->checkedPoseVersion == version) continue;  // not moved since found in place
    btTransform pose = ObjectPose(go) * c->bake.localFrame;
    c->poseChecked = true;
    c->checkedPoseVersion = version;
    if (SamePose(pose, c->syncedPose)) continue;
    btVector3 oldLo, oldHi;
    o.getCollisionShape()->getAabb(c->syncedPose, oldLo, oldHi);
    bool seamed = c->seam.listed;
    if (seamed) UnlistSeams(*c);
    o.setWorldTransform(pose);
    if (!c->body) o.setInterpolationWorldTransform(pose);
    world.updateSingleAabb(&o);
    // A trigger riding on a body that was placed anew, or a static collider that game code
    // moved: old contact points would linger, so the pairs start over.
    if (c->body ? c->body->teleported : Jump(c->syncedPose, pose)) ForgetPairs(o);
    c->syncedPose = pose;
    if (seamed) ListSeams(*c);  // its seams move with it
    if (!c->body) {
      btVector3 lo, hi;
      o.getCollisionShape()->getAabb(pose, lo, hi);
      lo.setMin(oldLo);
      hi.setMax(oldHi);
      WakeArea(lo, hi);
    }
  }
  seams.Relink();

  for (BodyState* b : bodies) {
    b->teleported = false;
    if (!b->inWorld) continue;
    int layer = LayerOf(b->solids.empty() ? b->gameObject() : b->solids[0]->gameObject());
    bool materialDirty = !b->solids.empty() && b->solids[0]->materialDirty;
    if (layer != b->layer) {
      b->layer = layer;
      b->Readd();
    }
    if (materialDirty) {
      b->rb->setFriction(std::sqrt(std::max(0.0f, b->solids[0]->collider->friction())));
      b->rb->setRestitution(b->solids[0]->collider->bounciness());
      b->solids[0]->materialDirty = false;
    }
  }
}

// Runs for new contact points on objects with the custom material flag, which is given to concave
// meshes. It corrects contact normals at inner triangle edges, where a body sliding over flat
// ground would otherwise catch.
bool PhysicsContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int /*index0*/,
                         const btCollisionObjectWrapper* w1, int part1, int index1) {
  // Convex-against-mesh manifolds keep the mesh second; the helper ignores other pairs.
  btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The system.

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::Empty() const { return _impl->colliders.empty() && _impl->bodies.empty() && _impl->joints.empty(); }

// Returns the current World's physics and creates it on first use; Find only looks and gives null
// when there is no World or no PhysicsWorld in it.
PhysicsWorld& PhysicsWorld::Get() {
  World& w = World::Current();
  if (auto* p = dynamic_cast<PhysicsWorld*>(w.physics())) return *p;
  assert(!w.physics() && "PhysicsWorld::Get: another PhysicsSystem is installed in this World");
  auto created = std::make_unique<PhysicsWorld>();
  PhysicsWorld* raw = created.get();
  w.SetPhysics(std::move(created));
  return *raw;
}

PhysicsWorld* PhysicsWorld::Find() {
  if (!World::HasCurrent()) return nullptr;
  return dynamic_cast<PhysicsWorld*>(World::Current().physics());
}

void PhysicsWorld::Simulate(float step) {
  Impl& s = *_impl;
  // Reset first, because Bake counts into it during the sync and the total goes into the stats
  // below.
  s.bakesThisStep = 0;
  s.SyncStructure(true, true);
  s.SyncPoses();
  s.SyncJoints();
  s.Step(step);
  s.WriteBack(step);
  // Only gathers the contacts of this step; the reports go out when DeliverContactReports is
  // called.
  s.contacts.Collect(s.dispatcher);
  _stats.meshBakes = s.bakesThisStep;
  _stats.bodies = static_cast<int>(s.bodies.size());
  _stats.colliders = static_cast<int>(s.colliders.size());
  _stats.touchingPairs = s.contacts.PairCount();
}

void PhysicsWorld::DeliverContactReports() { _impl->contacts.Deliver(); }

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
  // Colliders and bodies leave with OnDisable; this catches any left behind.
  Impl& s = *_impl;
  // Gathers handles first, because removal erases from the list being searched. A handle whose
  // component is gone by then gives null and is skipped.
  std::vector<Handle<Collider>> colliders;
  for (ColliderState* c : s.colliders)
    if (c->collider->gameObject() == &object) colliders.emplace_back(c->collider);
  for (auto& h : colliders)
    if (Collider* c = h.Get(); c && c->IsInSimulation()) s.RemoveCollider(*c, true);
  std::vector<Handle<Rigidbody>> bodies;
  for (BodyState* b : s.bodies)
    if (b->rigidbody->gameObject() == &object) bodies.emplace_back(b->rigidbody);
  for (auto& h : bodies)
    if (Rigidbody* r = h.Get()) s.RemoveBody(*r);
}
