#pragma once
// Unit primitive meshes, centred on the origin: a box of side 1, a sphere of diameter 1, a
// capsule and a cylinder of height 2 and radius 0.5 along y, and a 1 x 1 quad facing -z (the
// camera side of the level).
#include <string>

#include "engine/Mesh.h"

namespace Primitives {
MeshPtr Box();
MeshPtr Sphere(int segments = 24, int rings = 16);
MeshPtr Capsule(int segments = 24, int ringsPerCap = 8);
MeshPtr Cylinder(int segments = 24);
MeshPtr Quad();
// By name ("Box", "Sphere", "Capsule", "Cylinder", "Quad"); null for another name.
MeshPtr ByName(const std::string& name);

// One mesh per name shared by every object that shows the primitive (PrimitiveShape), so the
// renderer draws them from one GPU copy and may batch them; null for an unknown name. Nobody
// edits these meshes.
const MeshPtr& Shared(const std::string& name);
// What to draw for `mesh` where one of its units covers `pixelsPerUnit` pixels on the screen: a
// coarser shared sphere or capsule when it is small there (a phone's figures), else `mesh`.
const MeshPtr& LevelOfDetail(const MeshPtr& mesh, float pixelsPerUnit);
}  // namespace Primitives
