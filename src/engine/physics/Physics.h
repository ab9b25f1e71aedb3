#pragma once
// Scene queries against the physics world (rays, sphere and box sweeps, overlaps) filtered by a
// layer mask, and the world's gravity. Queries see colliders as of the last physics step (plus
// colliders added since); Physics::SyncTransforms() makes them see transform edits made since.
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/LayerMask.h"

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger volumes; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vector3 point{0.0f};   // zero for a sweep that starts inside the collider
  Vector3 normal{0.0f};  // against the cast direction for a sweep that starts inside
  float distance = 0;    // along the cast; 0 for a collider overlapped at the start
  Collider* collider = nullptr;    // not owned; valid until the collider is destroyed
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, or null; not owned
  Transform* transform = nullptr;  // the body's transform, or the collider's when it has no body
};

namespace Physics {
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr int AllLayers = -1;
// Every layer except the one named "Ignore Raycast".
int DefaultRaycastLayers();

Vector3 gravity();
void SetGravity(const Vector3& g);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

// The closest hit of a ray; colliders that contain the origin are not hit.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider the ray crosses, one hit each, nearest first.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                                   int layerMask = DefaultRaycastLayers(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider a sphere moved along `direction` touches, one hit each, nearest first;
// colliders the sphere overlaps where it starts come first with distance 0.
std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers(),
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Whether SphereCastAll would report anything. Far cheaper where nothing is near: a mesh is
// first shown out of reach by its triangles' distances, and only a near one is swept.
bool SphereCastAny(const Vector3& origin, float radius, const Vector3& direction, float maxDistance = Infinity,
                   int layerMask = DefaultRaycastLayers(),
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The closest hit of a sphere sweep (including colliders overlapped at the start).
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = Infinity, int layerMask = DefaultRaycastLayers(),
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The same for a box of half-size `halfExtents` turned by `orientation`.
std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                   const Quaternion& orientation = Math::Identity, float maxDistance = Infinity,
                                   int layerMask = DefaultRaycastLayers(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider touching or inside the sphere.
std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Pushes transform edits made since the last step to the physics world, for queries.
void SyncTransforms();
}  // namespace Physics
