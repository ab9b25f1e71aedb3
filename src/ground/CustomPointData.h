#pragma once
// One vertex of a ground block's carvable face, or of a wall quad built by the border rebuild.
// Owned by its CustomMeshData; triangles and lists refer to it without owning it, and compare
// points by identity (address), never by coordinates.
#include <cstdint>

#include "engine/Math.h"
#include "ground/InlineList.h"

class CustomMeshData;
class CustomTriangleData;

class CustomPointData {
 public:
  // An interior grid point is a corner of six triangles; no point ever gains one later.
  static constexpr size_t kMaxTriangles = 6;

  // The fields a press scans on every point come first, so they share a cache line.
  bool IsActive = true;
  bool IsBorderPoint = false;  // on the grid's outer edge or a hole's rim; only ever set
  bool IsChosen_Buffer = false;
  float Distance_Buffer = -1.0f;
  Vector3 GlobalPosition{0.0f};
  Vector3 NewLocalPosition_Buffer{0.0f};

  Vector3 LocalPosition{0.0f};
  Vector3 Normal{0.0f};
  Vector2 UV{0.0f};
  CustomMeshData* FromMesh = nullptr;                         // the owner
  InlineList<CustomTriangleData*, kMaxTriangles> Triangles;  // not owned; in attach order

  // Scratch of one emission, and of one press's list membership.
  int32_t FirstIndexInMesh_Buffer = -1;
  uint32_t MoveListStamp_Buffer = 0;  // the press that last listed this point to move

  // World distance from `point` to this point; also stored in Distance_Buffer.
  float CalculateBufferDistanceToPoint(const Vector3& point) {
    Distance_Buffer = Math::Distance(point, GlobalPosition);
    return Distance_Buffer;
  }
  // Stores the local position of the spot at `radius` from `point` towards this point.
  void CalculateNewPositionAfterMove(const Vector3& point, float radius);
  // Moves the point to NewLocalPosition_Buffer and refreshes its world position.
  void ApplyNewPosition();
  // +1 when a's distance is at least b's, -1 otherwise.
  static int CompareLogic(const CustomPointData& a, const CustomPointData& b);
};
