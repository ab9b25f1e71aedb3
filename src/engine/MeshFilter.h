#pragma once
// The mesh slot of an object: what its renderer shows. The mesh is shared (a collider may use
// the same one).
#include "engine/Component.h"
#include "engine/Mesh.h"

class MeshFilter : public Component {
 public:
  const MeshPtr& mesh() const { return _mesh; }
  void SetMesh(MeshPtr mesh) { _mesh = std::move(mesh); }

 private:
  MeshPtr _mesh;  // shared with whoever else shows or collides with it
};
