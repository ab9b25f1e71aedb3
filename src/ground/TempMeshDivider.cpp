/*
 * Carves TempPlane surfaces under a held pointer. Update sweeps a sphere from the camera to find
 * planes, lets each plane's Press name the triangles near the pointer's point, and sorts them into
 * one list. RemoveInBatches then marks them inactive and rebuilds the planes touched by each
 * batch.
 */
#include "ground/TempMeshDivider.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "ground/TempPlane.h"

namespace {
constexpr float kPointerRayLength = 200.0f;
constexpr float kPlaneSweepLength = 100.0f;

// Records are owned by their planes' models, which outlive the routine unless a plane is
// destroyed; the handles tell which planes are still there.
struct Removal {
  CustomTriangleDataOLD* triangle;
  Handle<TempPlane> plane;
};

// The list is taken by value because the routine keeps using it after Update has returned. With
// 120 triangles and animation on, the batches are 50, 50 and 20, with a pause after the first two
// only.
Routine RemoveInBatches(std::vector<Removal> list, bool isAnimated) {
  size_t position = 0;
  while (position < list.size()) {
    std::vector<TempPlane*> planes;
    size_t end = std::min(list.size(), position + TempMeshDivider::kBatchSize);
    for (; position < end; ++position) {
      // The handle is read again in each batch, since a plane may be destroyed during a pause and
      // its triangle records go with it.
      TempPlane* plane = list[position].plane.Get();
      if (!plane) continue;
      list[position].triangle->IsActive = false;
      if (std::find(planes.begin(), planes.end(), plane) == planes.end()) planes.push_back(plane);
    }
    // Each plane is rebuilt once per batch, after its triangles are marked, rather than once per
    // triangle.
    for (TempPlane* plane : planes) plane->Rebuild();
    if (isAnimated && position < list.size()) co_await WaitForSecondsRealtime{TempMeshDivider::kBatchPause};
  }
}
}  // namespace

void TempMeshDivider::Reflect(TypeBuilder<TempMeshDivider>& t) {
  t.Field("mainCamera", &TempMeshDivider::mainCamera)
      .Field("radius", &TempMeshDivider::radius)
      .Field("catcherLayerMask", &TempMeshDivider::catcherLayerMask)
      .Field("pressLayerMask", &TempMeshDivider::pressLayerMask)
      .Field("isAnimated", &TempMeshDivider::isAnimated)
      .Field("lastTime", &TempMeshDivider::lastTime)
      .Field("cooldown", &TempMeshDivider::cooldown);
}

Vector3 TempMeshDivider::MouseWorldCurrentPos() const {
  if (!mainCamera) return Vector3(0.0f);
  RaycastHit hit;
  Ray ray = mainCamera->ScreenPointToRay(World::Current().pointer.position);
  return Physics::Raycast(ray, hit, kPointerRayLength, catcherLayerMask) ? hit.point : Vector3(0.0f);
}

void TempMeshDivider::Update() {
  World& world = World::Current();
  float now = Time::time();
  if (!world.pointer.held || now < lastTime + cooldown) return;
  // Stamped before the camera check, so an attempt without a camera also uses up the cooldown.
  lastTime = now;
  if (!mainCamera) return;

  Ray ray = mainCamera->ScreenPointToRay(world.pointer.position);
  Vector3 pointerPoint = MouseWorldCurrentPos();
  std::vector<Removal> list;
  for (const RaycastHit& hit : Physics::SphereCastAll(ray.origin, radius, ray.direction, kPlaneSweepLength, pressLayerMask)) {
    if (!hit.collider) continue;
    auto* plane = hit.collider->gameObject()->GetComponent<TempPlane>();
    if (!plane) continue;
    for (CustomTriangleDataOLD* t : plane->Press(pointerPoint, radius)) list.push_back({t, plane});
  }
  // Each plane's list is already in order; this merges them, so that early batches take the
  // nearest triangles across planes. Ties keep their order.
  std::stable_sort(list.begin(), list.end(), [](const Removal& a, const Removal& b) {
    return CustomTriangleDataOLD::Compare(*a.triangle, *b.triangle) < 0;
  });
  StartCoroutine(RemoveInBatches(std::move(list), isAnimated));
}
