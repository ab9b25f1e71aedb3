/*
 * Moves a point in two steps, first storing the target and later applying it, so a whole press can
 * be worked out before any point shifts.
 */
#include "ground/CustomPointData.h"

#include <cassert>

#include "ground/CustomMeshData.h"

void CustomPointData::CalculateNewPositionAfterMove(const Vector3& point, float radius) {
  assert(FromMesh && "CustomPointData: a point must belong to a mesh before it can move");
  // A point at the centre has no direction and moves to the centre itself.
  Vector3 direction = Math::Normalized(GlobalPosition - point);
  // With the centre at the origin and radius 2, a point at (1, 0, 0) gets the world target (2, 0,
  // 0).
  NewLocalPosition_Buffer = FromMesh->WorldToLocal(point + direction * radius);
}

void CustomPointData::ApplyNewPosition() {
  assert(FromMesh && "CustomPointData: a point must belong to a mesh before it can move");
  LocalPosition = NewLocalPosition_Buffer;
  GlobalPosition = FromMesh->LocalToWorld(LocalPosition);
}

int CustomPointData::CompareLogic(const CustomPointData& a, const CustomPointData& b) {
  return a.Distance_Buffer - b.Distance_Buffer >= 0.0f ? 1 : -1;
}
