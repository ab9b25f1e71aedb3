#pragma once
// GPU copies of meshes, re-uploaded when a mesh's version changes and freed once the mesh itself
// is gone.
#include <memory>
#include <unordered_map>

#include "engine/Mesh.h"
#include "engine/gl/GL.h"

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  bool normalsEverywhere = false;  // every vertex brings a non-zero normal
};

class MeshCache {
 public:
  ~MeshCache();
  // The GPU mesh for `mesh`, uploaded if new or changed; null for an empty or malformed mesh.
  const GpuMesh* Get(const MeshPtr& mesh);
  // Frees the copies of meshes nobody holds any more.
  void Purge();
  size_t size() const { return _entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = ~0ull;
    bool valid = false;
    GpuMesh gpu;
  };
  static void Free(GpuMesh& g);
  std::unordered_map<const Mesh*, Entry> _entries;
};
