#pragma once
// A surface the older carver can cut: the mesh it shows is taken apart into independent
// triangles the first time it is pressed; removed triangles never come back.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "ground/CustomMeshDataOLD.h"

class TempPlane : public Component {
 public:
  static void Reflect(TypeBuilder<TempPlane>& t);

  Handle<MeshFilter> meshFilter;
  Handle<MeshCollider> meshCollider;
  std::unique_ptr<CustomMeshDataOLD> customMesh;  // owned; absent until first used

  // Builds customMesh from the shown mesh if it is absent, owned by `tempPlane`.
  void CheckInitiate(TempPlane* tempPlane);
  // The triangles within `radius` of the point, nearest first; removes nothing itself.
  std::vector<CustomTriangleDataOLD*> Press(const Vector3& globalPos, float radius);
  // Shows and collides with a new mesh of the remaining triangles.
  void Rebuild();
};
