#pragma once
// Engine-only: the Bullet side of the physics components. Game code never includes this.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/MeshEdges.h"
#include "engine/physics/PhysicsWorld.h"

class Collider;
class Joint;
class Rigidbody;

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToVec(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToQuat(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// The closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
inline Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  Vector3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Math::Dot(ab, ap), d2 = Math::Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vector3 bp = p - b;
  float d3 = Math::Dot(ab, bp), d4 = Math::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vector3 cp = p - c;
  float d5 = Math::Dot(ab, cp), d6 = Math::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// The world pose of an object without its scale.
inline btTransform ObjectPose(const GameObject& o) {
  return ToBt(o.transform().position(), glm::normalize(o.transform().rotation()));
}

// A collider's physics shape and the data it reads. Members are destroyed bottom-up: the shape
// goes before the mesh interface and the edge info it points at.
struct ShapeBake {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btTriangleInfoMap> triangleInfo;
  std::vector<OpenEdge> openEdges;  // of a triangle mesh: edges no other triangle of it shares
  std::unique_ptr<btCollisionShape> shape;
  btTransform localFrame = btTransform::getIdentity();  // shape frame in the object's unscaled frame
  bool preferConvex = false;  // in: the collider is part of a dynamic body (meshes use their hull)
  bool isMesh = false;        // made from a mesh (counted as a bake)
  bool convexHull = false;    // a mesh collider baked as its hull
  bool concaveMesh = false;   // a triangle mesh: needs the internal-edge fix
  float innerRadius = 0;     // radius of the largest ball inside, for fast-motion sweeps
  float volume = 0;          // weight of the shape when a body finds its centre
};

struct BodyState;
struct ColliderState;

// What a Bullet collision object stands for; its user pointer.
struct ObjectEntry {
  virtual ~ObjectEntry() = default;
  BodyState* body = nullptr;  // the body this object is or follows; null for static colliders
  bool trigger = false;
  // The collider behind child `index` of the object's shape.
  virtual ColliderState* ColliderFor(int index) = 0;
  virtual bool IsBody() const { return false; }
  bool HasDynamicBody() const;
};

// A collider in the world. Static colliders and triggers have a collision object of their own
// (a trigger on a body follows the body); solid colliders of a body are part of its shape.
struct ColliderState final : ObjectEntry {
  enum class Place { None, Standalone, InBody };

  Collider* collider = nullptr;  // the owner
  PhysicsWorld::Impl* world = nullptr;
  uint32_t id = 0;  // stable within the world; keys contact pairs
  ShapeBake bake;
  bool hasBake = false;
  bool shapeDirty = true;
  Vector3 bakedScale{0.0f};
  Place place = Place::None;
  std::unique_ptr<btCollisionObject> object;  // while standalone
  btTransform syncedPose = btTransform::getIdentity();  // standalone: the pose last given to Bullet
  // Standalone: the object's Transform::worldPoseVersion when SyncPoses last found syncedPose
  // current; while it holds, the object has not moved and the comparison is skipped.
  bool poseChecked = false;
  uint32_t checkedPoseVersion = 0;
  int layer = 0;
  int childIndex = -1;                              // in the body's shape while InBody
  btTransform frameInBody = btTransform::getIdentity();  // InBody: shape frame relative to the body's object
  bool materialDirty = true;
  SeamMesh seam;  // while static ground: its open edges in the world's seam index

  ColliderState* ColliderFor(int) override { return this; }
  GameObject& gameObject() const;
};

// A rigid body in the world: one Bullet body whose shape is its solid colliders (a compound
// when there are several), its frame offset from the object's to sit at their centre.
struct BodyState final : ObjectEntry {
  Rigidbody* rigidbody = nullptr;  // the owner
  PhysicsWorld::Impl* world = nullptr;
  uint32_t order = 0;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape emptyShape;
  std::vector<ColliderState*> solids;  // child order; not owned
  btTransform offset = btTransform::getIdentity();  // body frame in the object's frame
  bool shapeDirty = true;
  bool inWorld = false;
  int layer = 0;
  btTransform syncedObjectPose = btTransform::getIdentity();  // object pose after the last write-back
  // As for a collider: the object's pose version when SyncPoses last found it at syncedObjectPose.
  // Every later write of syncedObjectPose is the object's pose of the moment, so while the
  // version holds the two still match.
  bool poseChecked = false;
  uint32_t checkedPoseVersion = 0;
  bool hasMovePosition = false, hasMoveRotation = false;
  bool movedKinematic = false;  // a kinematic move was handed to Bullet this step
  bool teleported = false;      // placed anew since the last step: its triggers forget their contacts
  btTransform moveObjectPose = btTransform::getIdentity();  // where that move puts the object
  Vector3 movePosition{0.0f};
  Quaternion moveRotation{1, 0, 0, 0};
  btVector3 preStepVelocity{0, 0, 0};
  btTransform preStepPose = btTransform::getIdentity();
  uint32_t generation = 0;  // counts shape rebuilds: the body's frame (offset) may have moved
  int depth = 0;            // of its object below the scene root: parents write back first

  ColliderState* ColliderFor(int index) override {
    if (solids.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(solids.size())) return solids[0];
    return solids[static_cast<size_t>(index)];
  }
  bool IsBody() const override { return true; }
  GameObject& gameObject() const;
  bool kinematic() const;
  // Applies mass, kind (dynamic or kinematic), gravity, damping and freezing to the Bullet body.
  void ApplySettings();
  // Removes and re-adds the body so the broadphase sees a new shape, kind or filter.
  void Readd();
  void Activate();
  // Places the body at `pose` with no motion in between: contacts from the old place are dropped.
  void Teleport(const btTransform& pose);
};

// A joint in the world: one Bullet constraint between two bodies (or a body and the world),
// rebuilt when either body's frame changes.
struct JointState {
  Joint* joint = nullptr;  // the owner
  PhysicsWorld::Impl* world = nullptr;
  BodyState* a = nullptr;  // the joint's own body
  BodyState* b = nullptr;  // the connected body; null for the world
  uint32_t generationA = 0, generationB = 0;
  bool dirty = true;  // settings changed: rebuild the constraint
  // In: the frames of the joint in each Bullet body's frame (b's in the world for a world link).
  btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
  std::unique_ptr<btTypedConstraint> constraint;  // in the Bullet world while set
};

// Bullet's broadphase asks this whether two objects may touch: layers first, then the rule
// that a pair needs a body (and, unless a trigger is involved, a dynamic one) to matter.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  ContactTracker contacts;

  std::vector<ColliderState*> colliders;  // registration order; not owned
  std::vector<BodyState*> bodies;         // registration order; not owned
  std::unordered_map<const GameObject*, BodyState*> bodyByObject;
  std::vector<JointState*> joints;        // registration order; not owned
  std::vector<BodyState*> writeBackOrder;  // scratch of WriteBack: parents before children
  uint32_t nextId = 1;
  bool structureDirty = false;
  // The world current at the last membership check and its hierarchyMoves then: while both hold
  // and nothing joined or left, every collider still has the body it was placed with.
  const World* membershipWorld = nullptr;
  uint64_t membershipMoves = 0;
  std::vector<ShapeBake> retired;  // shapes a compound may still point at until bodies rebuild
  SeamIndex seams;  // open edges of the static ground meshes; points at their colliders' `seam`
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  int bakesThisStep = 0;

  void AddCollider(Collider& c);
  // Takes the collider out; with `report`, its open contacts end with exit reports now.
  void RemoveCollider(Collider& c, bool report);
  void AddBody(Rigidbody& r);
  void RemoveBody(Rigidbody& r);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  // Takes the joint's constraint out of Bullet (before either body goes or changes frame).
  void Unlink(JointState& j);
  // Links, relinks or unlinks every joint to match its bodies; run after the bodies' sync.
  void SyncJoints();

  // Brings Bullet up to date with the components: who belongs to which body, shapes (mesh
  // bakes only when `bakeMeshes`), body set-up.
  void SyncStructure(bool full, bool bakeMeshes);
  // Moves Bullet objects to where the game put the components' objects.
  void SyncPoses();
  void Step(float dt);
  // After a step: dynamic bodies write their poses, frozen axes are held, drag applies.
  void WriteBack(float dt);

  BodyState* BodyFor(const GameObject& o) const;
  void Place(ColliderState& c, BodyState* body);
  void Unplace(ColliderState& c);
  bool Bake(ColliderState& c);
  void RebuildBody(BodyState& b);
  void WakeArea(const btVector3& lo, const btVector3& hi);
  // A static ground mesh lists its open edges for joining to its neighbours' (and unlists them
  // before its shape, place or pose changes); Relink joins the edges at the changed places.
  void ListSeams(ColliderState& c);
  void UnlistSeams(ColliderState& c);
  // Forgets the object's contact pairs (Bullet finds them again, fresh, in the next step).
  void ForgetPairs(btCollisionObject& o);
  // After a mesh swap: drops the contact points of `o` that lie on no triangle of the new mesh.
  void DropStaleContacts(btCollisionObject& o, btBvhTriangleMeshShape& mesh);
  int LayerOf(const GameObject& o) const;
  static int GroupOf(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
  static int MaskOf(int layer);
};

// Mesh contacts: smooth the normals of contacts on internal triangle edges.
bool PhysicsContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                         const btCollisionObjectWrapper* w1, int part1, int index1);
