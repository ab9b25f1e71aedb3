/*
 * Turns the shown mesh into an editable triangle model on first use, answers which triangles lie
 * near a point, and publishes what remains as a new mesh. Callers mark the triangles from Press
 * inactive, then call Rebuild.
 */
#include "ground/TempPlane.h"

void TempPlane::Reflect(TypeBuilder<TempPlane>& t) {
  t.Field("meshFilter", &TempPlane::meshFilter).Field("meshCollider", &TempPlane::meshCollider);
}

void TempPlane::CheckInitiate(TempPlane* tempPlane) {
  // Building again would bring back removed triangles and invalidate pointers already handed out
  // by Press.
  if (customMesh) return;
  MeshPtr shown = meshFilter ? meshFilter->mesh() : nullptr;
  customMesh = shown ? std::make_unique<CustomMeshDataOLD>(*shown, &transform()) : std::make_unique<CustomMeshDataOLD>();
  customMesh->TempPlaneRef = tempPlane;
}

std::vector<CustomTriangleDataOLD*> TempPlane::Press(const Vector3& globalPos, float radius) {
  CheckInitiate(this);
  return customMesh->GetSortedTriangles(globalPos, radius);
}

void TempPlane::Rebuild() {
  CheckInitiate(this);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "TempPlane";
  customMesh->SetDataToMesh(*mesh, false);
  if (meshFilter) meshFilter->SetMesh(mesh);
  if (meshCollider) meshCollider->SetSharedMesh(mesh);
}
