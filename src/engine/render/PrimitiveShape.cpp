/*
 * On Awake, looks up the shared mesh for the shape name and gives it to the object's MeshFilter,
 * adding a filter if there is none.
 */
#include "engine/render/PrimitiveShape.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/render/Primitives.h"

void PrimitiveShape::Reflect(TypeBuilder<PrimitiveShape>& t) { t.Field("shape", &PrimitiveShape::shape); }

void PrimitiveShape::Awake() {
  MeshPtr mesh = Primitives::Shared(shape);
  if (!mesh) {
    Debug::LogError("PrimitiveShape on '" + name() + "': unknown shape '" + shape +
                    "' (use Box, Sphere, Capsule, Cylinder or Quad)");
    // An unknown name leaves any existing MeshFilter untouched.
    return;
  }
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
  filter->SetMesh(std::move(mesh));
}
