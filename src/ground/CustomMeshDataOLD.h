#pragma once
// The model of the older plane carver: any mesh taken apart into independent triangles, each
// owning its own three points. Presses only switch triangles off; nothing moves, nothing is walled.
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"
#include "ground/RecordArena.h"

class CustomMeshDataOLD;
class CustomTriangleDataOLD;
class TempPlane;
class Transform;

class CustomPointDataOLD {
 public:
  Vector3 GlobalPosition{0.0f};
  Vector3 LocalPosition{0.0f};
  Vector3 Normal{0.0f};
  Vector2 UV{0.0f};
  CustomTriangleDataOLD* TriangleDataRef = nullptr;  // the one triangle that owns this point
};

class CustomTriangleDataOLD {
 public:
  CustomPointDataOLD Point1, Point2, Point3;      // owned by this triangle only
  CustomMeshDataOLD* MeshDataRef = nullptr;       // the owner
  bool IsActive = true;
  float BufferDistance = 3.4028235e38f;           // nearest corner distance of the last query

  // The smallest corner distance to `point`; also stored in BufferDistance.
  float CalculateBufferDistanceToPoint(const Vector3& point);
  // +1 when a's distance is at least b's, -1 otherwise.
  static int Compare(const CustomTriangleDataOLD& a, const CustomTriangleDataOLD& b);
};

class CustomMeshDataOLD {
 public:
  // An empty model.
  CustomMeshDataOLD() = default;
  // The triangles of `source`; world positions through `transform` when one is given.
  CustomMeshDataOLD(const Mesh& source, const Transform* transform);
  CustomMeshDataOLD(const CustomMeshDataOLD&) = delete;
  CustomMeshDataOLD& operator=(const CustomMeshDataOLD&) = delete;

  std::vector<CustomTriangleDataOLD*> CustomTriangles;  // owned (in the arena), source order
  TempPlane* TempPlaneRef = nullptr;                    // the owning plane

  // The active triangles, in order.
  std::vector<CustomTriangleDataOLD*> GetActiveTriangles() const;
  // The active triangles with a corner closer than `radius`, nearest first.
  std::vector<CustomTriangleDataOLD*> GetSortedTriangles(const Vector3& globalPos, float radius);
  // Fills `mesh` with the active triangles (every triangle when includeInactive).
  void SetDataToMesh(Mesh& mesh, bool includeInactive) const;

 private:
  RecordArena<CustomTriangleDataOLD, 256> _triangles;
};
