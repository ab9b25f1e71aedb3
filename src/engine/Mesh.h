#pragma once
// Mesh data handed to renderers and colliders: positions, normals, one UV channel and 32-bit
// triangle indices. Meshes are shared (std::shared_ptr): a filter and a collider may show the
// same one; `version` changes with every edit so consumers can tell when to re-upload or re-bake.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

class Mesh {
 public:
  std::string name;

  const std::vector<Vector3>& vertices() const { return _vertices; }
  const std::vector<Vector3>& normals() const { return _normals; }
  const std::vector<Vector2>& uv() const { return _uv; }
  const std::vector<uint32_t>& triangles() const { return _triangles; }

  void SetVertices(std::vector<Vector3> v) { _vertices = std::move(v); ++_version; }
  void SetNormals(std::vector<Vector3> n) { _normals = std::move(n); ++_version; }
  void SetUVs(int channel, std::vector<Vector2> uv);
  void SetTriangles(std::vector<uint32_t> t) { _triangles = std::move(t); ++_version; }
  void Clear();
  void RecalculateNormals();
  int vertexCount() const { return static_cast<int>(_vertices.size()); }
  int triangleCount() const { return static_cast<int>(_triangles.size() / 3); }
  // Local-space bounds (min, max); zero when empty.
  void Bounds(Vector3& min, Vector3& max) const;
  uint64_t version() const { return _version; }

 private:
  std::vector<Vector3> _vertices;
  std::vector<Vector3> _normals;
  std::vector<Vector2> _uv;
  std::vector<uint32_t> _triangles;
  uint64_t _version = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;
