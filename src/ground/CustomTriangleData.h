#pragma once
// One triangle of a ground block's face or walls, corners in winding order. Owned by its
// CustomMeshData; compared by identity.
#include <cstdint>

class CustomMeshData;
class CustomPointData;

class CustomTriangleData {
 public:
  bool IsActive = true;  // false once a press removed it; purged at the next emission
  CustomPointData* Point1 = nullptr;  // not owned
  CustomPointData* Point2 = nullptr;  // not owned
  CustomPointData* Point3 = nullptr;  // not owned
  CustomMeshData* FromMesh = nullptr;  // the owner (face triangles only)
  // The grid cell (i * ny + j) the triangle was built in, or a wall's source triangle's; it
  // decides which collider tile the triangle reaches the physics world in.
  int32_t GridCell = -1;
  uint32_t DisableListStamp_Buffer = 0;  // the press that last listed this triangle to remove

  // The smallest distance of the three corners to the press being computed.
  float Distance_Buffer() const;
  // All three corners lie inside the press being computed.
  bool IsChosenNow() const;
  // At least two corners are border points.
  bool IsBorderNow() const;
  // +1 when a's distance is at least b's, -1 otherwise.
  static int CompareLogic(const CustomTriangleData& a, const CustomTriangleData& b);
};
