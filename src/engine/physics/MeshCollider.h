#pragma once
// A triangle mesh in the object's local space. The mesh may be replaced (or edited) at any time;
// the next physics step uses the new one, baked at most once per step. Static and kinematic
// meshes collide as triangles; on a dynamic body, or with `convex`, the mesh's hull is used.
#include "engine/Mesh.h"
#include "engine/physics/Collider.h"

class MeshCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<MeshCollider>& t);

  const MeshPtr& sharedMesh() const { return _mesh; }
  // Takes a new mesh (shared with whoever else shows it); null or empty collides with nothing.
  void SetSharedMesh(MeshPtr mesh);
  bool convex() const { return _convex; }
  void SetConvex(bool convex);

  Bounds bounds() const override;
  Vector3 ClosestPoint(const Vector3& position) const override;

 private:
  void Bake(ShapeBake& out, const Vector3& scale) const override;
  bool SourceChanged() const override;
  MeshPtr _mesh;  // shared with renderers
  bool _convex = false;
  mutable uint64_t _bakedVersion = 0;  // the mesh version the last bake saw
};
