#pragma once
// The carvable model of one ground block: the face grid (points and triangles, in construction
// order) and the wall records rebuilt on every emission. It owns every record in its lists;
// records point at each other without owning, and lists compare records by identity.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"
#include "ground/CustomPointData.h"
#include "ground/CustomTriangleData.h"
#include "ground/RecordArena.h"
#include "ground/TempClassForBorder.h"

class Ground;

class CustomMeshData {
 public:
  static constexpr float depth = 1.0f;  // local depth of the walls: face at z = -0.5, back at +0.5

  CustomMeshData() = default;
  CustomMeshData(const CustomMeshData&) = delete;
  CustomMeshData& operator=(const CustomMeshData&) = delete;

  std::vector<CustomPointData*> Points;              // live face points, construction order
  std::vector<CustomTriangleData*> Triangles;        // face triangles, construction order
  std::vector<CustomPointData*> BorderPoints;        // wall vertices of the last emission
  std::vector<CustomTriangleData*> BorderTriangles;  // wall triangles of the last emission
  Ground* GroundRef = nullptr;  // the owner of this model; its transform maps local to world

  // A new face point owned by this mesh (construction defaults, FromMesh set); not yet listed.
  CustomPointData* CreatePoint();
  // A new active face triangle, attached to its corners' lists and appended to Triangles.
  CustomTriangleData* CreateTriangle(CustomPointData* p1, CustomPointData* p2, CustomPointData* p3);

  // New list of the active points, in Points order.
  std::vector<CustomPointData*> GetActivePoints() const;
  // New list of the active triangles, in Triangles order.
  std::vector<CustomTriangleData*> GetActiveTriangles() const;
  // Clears every point's press scratch (distance, chosen flag, new position).
  void ResetAllBuffers();
  // The points strictly inside the sphere, in Points order; marks them chosen and border points.
  // The list is scratch of this mesh, valid until the next call.
  const std::vector<CustomPointData*>& GetChosenPoints(const Vector3& globalPos, float radius);

  // Purges removed triangles, then fills the face mesh and the wall mesh from scratch.
  void SetDataToMesh(Mesh& faceMesh, Mesh& borderMesh);
  // Rebuilds BorderPoints and BorderTriangles from the current face.
  void RecalculateBorders();

  // Re-reads the owner's transform; conversions use it until the next refresh.
  void RefreshTransform();
  Vector3 LocalToWorld(const Vector3& local) const { return Math::MultiplyPoint(_localToWorld, local); }
  Vector3 WorldToLocal(const Vector3& world) const { return Math::MultiplyPoint(_worldToLocal, world); }

  // A number no earlier press used, for the records' list stamps.
  uint32_t NextPressStamp() { return ++_pressStamp; }

 private:
  friend class Ground;
  // ResetAllBuffers() followed by GetChosenPoints(), in one pass over the points: a growing dig
  // presses every frame, and most of those presses cost only this scan.
  const std::vector<CustomPointData*>& ResetAndGetChosenPoints(const Vector3& globalPos, float radius);
  // Removes inactive triangles and the points they leave without triangles.
  void DeleteInactive();
  // One wall quad for the directed edge point1 -> point2, of a triangle built in `gridCell`.
  void CreateBorderSegment(CustomPointData* point1, CustomPointData* point2, int32_t gridCell = -1);

  RecordArena<CustomPointData> _facePoints;
  RecordArena<CustomTriangleData> _faceTriangles;
  RecordArena<CustomPointData> _wallPoints;        // cleared on every border rebuild
  RecordArena<CustomTriangleData> _wallTriangles;  // cleared on every border rebuild
  std::vector<CustomPointData*> _chosenPoints_Buffer;
  std::vector<TempClassForBorder> _edges_Buffer;
  std::vector<int32_t> _edgeCells_Buffer;  // the grid cell of each edge's triangle
  Matrix4x4 _localToWorld{1.0f};
  Matrix4x4 _worldToLocal{1.0f};
  uint32_t _pressStamp = 0;
};
