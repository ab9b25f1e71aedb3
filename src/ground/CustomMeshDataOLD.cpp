/*
 * Copies a mesh into separate triangles, finds the active ones near a point and writes a mesh from
 * them again. World positions are fixed in the constructor, and queries measure against those. A
 * query leaves its distance in each tested triangle's BufferDistance, which the sort then reads.
 * Triangles are switched off from outside through IsActive, and the next SetDataToMesh leaves them
 * out unless told otherwise.
 */
#include "ground/CustomMeshDataOLD.h"

#include <algorithm>

#include "engine/Transform.h"

float CustomTriangleDataOLD::CalculateBufferDistanceToPoint(const Vector3& point) {
  BufferDistance = std::min({Math::Distance(Point1.GlobalPosition, point), Math::Distance(Point2.GlobalPosition, point),
                             Math::Distance(Point3.GlobalPosition, point)});
  return BufferDistance;
}

int CustomTriangleDataOLD::Compare(const CustomTriangleDataOLD& a, const CustomTriangleDataOLD& b) {
  // Equal distances give 1 whichever comes first, never 0, so a sort must test for a negative
  // result to get a strict order.
  return a.BufferDistance >= b.BufferDistance ? 1 : -1;
}

CustomMeshDataOLD::CustomMeshDataOLD(const Mesh& source, const Transform* transform) {
  const auto& indices = source.triangles();
  const auto& vertices = source.vertices();
  const auto& normals = source.normals();
  const auto& uvs = source.uv();
  Matrix4x4 toWorld = transform ? transform->localToWorldMatrix() : Matrix4x4(1.0f);
  // The bound drops an incomplete last triple: 8 indices give two triangles.
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    CustomTriangleDataOLD* t = _triangles.Create();
    t->MeshDataRef = this;
    CustomPointDataOLD* corners[3] = {&t->Point1, &t->Point2, &t->Point3};
    for (size_t c = 0; c < 3; ++c) {
      uint32_t index = indices[k + c];
      CustomPointDataOLD& p = *corners[c];
      p.TriangleDataRef = t;
      // A mesh without normals or texture coordinates keeps zero for them.
      if (index < vertices.size()) p.LocalPosition = vertices[index];
      if (index < normals.size()) p.Normal = normals[index];
      if (index < uvs.size()) p.UV = uvs[index];
      // Without a transform the world position keeps its zero default; the local one is not copied
      // into it.
      if (transform) p.GlobalPosition = Math::MultiplyPoint(toWorld, p.LocalPosition);
    }
    CustomTriangles.push_back(t);
  }
}

std::vector<CustomTriangleDataOLD*> CustomMeshDataOLD::GetActiveTriangles() const {
  std::vector<CustomTriangleDataOLD*> out;
  for (CustomTriangleDataOLD* t : CustomTriangles)
    if (t->IsActive) out.push_back(t);
  return out;
}

std::vector<CustomTriangleDataOLD*> CustomMeshDataOLD::GetSortedTriangles(const Vector3& globalPos, float radius) {
  std::vector<CustomTriangleDataOLD*> active = GetActiveTriangles();
  std::vector<CustomTriangleDataOLD*> kept;
  for (size_t i = active.size(); i-- > 0;)
    if (radius > active[i]->CalculateBufferDistanceToPoint(globalPos)) kept.push_back(active[i]);
  // Back in source order, which the stable sort then keeps among triangles at equal distance.
  std::reverse(kept.begin(), kept.end());
  std::stable_sort(kept.begin(), kept.end(), [](const CustomTriangleDataOLD* a, const CustomTriangleDataOLD* b) {
    return CustomTriangleDataOLD::Compare(*a, *b) < 0;
  });
  return kept;
}

void CustomMeshDataOLD::SetDataToMesh(Mesh& mesh, bool includeInactive) const {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;
  uint32_t k = 0;
  for (const CustomTriangleDataOLD* t : CustomTriangles) {
    if (!t->IsActive && !includeInactive) continue;
    for (const CustomPointDataOLD* p : {&t->Point1, &t->Point2, &t->Point3}) {
      vertices.push_back(p->LocalPosition);
      normals.push_back(p->Normal);
      uvs.push_back(p->UV);
    }
    // k counts written triangles, not list places: if the first of three is skipped, the other two
    // get indices 0 to 2 and 3 to 5.
    indices.insert(indices.end(), {3 * k, 3 * k + 1, 3 * k + 2});
    ++k;
  }
  mesh.SetVertices(std::move(vertices));
  mesh.SetNormals(std::move(normals));
  mesh.SetUVs(0, std::move(uvs));
  mesh.SetTriangles(std::move(indices));
}
