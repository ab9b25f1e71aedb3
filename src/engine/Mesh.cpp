/*
 * Edits replace or empty whole arrays and bump the version, while normals and bounds are computed
 * from the current positions only when asked.
 */
#include "engine/Mesh.h"

#include <cassert>

void Mesh::SetUVs(int channel, std::vector<Vector2> uv) {
  assert(channel == 0 && "Mesh::SetUVs: only texture channel 0 exists");
  (void)channel;
  _uv = std::move(uv);
  ++_version;
}

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _uv.clear();
  _triangles.clear();
  ++_version;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(_vertices.size(), Vector3(0.0f));
  for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
    uint32_t a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
    if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
    // The cross product keeps its length, twice the triangle's area, so larger faces pull harder
    // on a shared vertex's normal. A 3-4-5 right triangle adds a vector of length 12.
    Vector3 face = Math::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (auto& v : n) v = Math::Normalized(v);
  _normals = std::move(n);
  ++_version;
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
  if (_vertices.empty()) {
    min = max = Vector3(0.0f);
    return;
  }
  min = max = _vertices[0];
  for (auto& v : _vertices) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
}
