/*
 * Keeps one vertex array with its vertex and index buffers per mesh, filed under the mesh's
 * address, and hands it to the passes that draw. Get checks the stored weak pointer and version
 * and uploads only when one of them differs; Purge drops entries whose mesh has expired, and both
 * release GL objects through Free. Entries hold weak pointers, so the cache keeps no mesh alive.
 * Uploading and freeing, the destructor included, need the GL context to be current.
 */
#include "engine/gl/MeshCache.h"

#include <vector>

#include "engine/Log.h"

MeshCache::~MeshCache() {
  for (auto& [_, e] : _entries) Free(e.gpu);
}

void MeshCache::Free(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ebo) glDeleteBuffers(1, &g.ebo);
  g = GpuMesh{};
}

const GpuMesh* MeshCache::Get(const MeshPtr& mesh) {
  if (!mesh) return nullptr;
  // An unseen address gets a blank entry here, whose empty weak pointer fails the comparison
  // below. Map entries stay put when the table grows, so a pointer returned earlier outlives later
  // calls for other meshes, until its entry is purged.
  Entry& e = _entries[mesh.get()];
  if (e.mesh.lock() != mesh) {  // a new mesh, possibly at the address of a freed one
    Free(e.gpu);
    e = Entry{};
    e.mesh = mesh;
  }
  if (e.version == mesh->version()) return e.valid ? &e.gpu : nullptr;
  // Stored before the checks, so a malformed mesh is reported once per version and not at each
  // call.
  e.version = mesh->version();
  e.valid = false;

  const auto& v = mesh->vertices();
  const auto& n = mesh->normals();
  const auto& uv = mesh->uv();
  const auto& tri = mesh->triangles();
  if (v.empty() || tri.empty()) return nullptr;
  for (uint32_t i : tri) {
    if (i >= v.size()) {
      Debug::LogError("Mesh '" + mesh->name + "': triangle index " + std::to_string(i) + " beyond its " +
                      std::to_string(v.size()) + " vertices; not drawn");
      return nullptr;
    }
  }
  // Interleaved position, normal, uv; missing channels are zero.
  std::vector<float> data;
  data.reserve(v.size() * 8);
  bool normalsEverywhere = n.size() >= v.size();
  for (size_t i = 0; i < v.size(); ++i) {
    Vector3 nn = i < n.size() ? n[i] : Vector3(0.0f);
    Vector2 tt = i < uv.size() ? uv[i] : Vector2(0.0f);
    // The squared length is compared, so a normal counts from a length of about 0.0001.
    normalsEverywhere = normalsEverywhere && Math::Dot(nn, nn) > 1e-8f;
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, tt.x, tt.y});
  }
  GpuMesh& g = e.gpu;
  g.normalsEverywhere = normalsEverywhere;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
  // The vertex array remembers this binding, so it has to be bound already.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tri.size() * sizeof(uint32_t)), tri.data(),
               GL_DYNAMIC_DRAW);
  // 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(tri.size());
  e.valid = true;
  return &g;
}

void MeshCache::Purge() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second.gpu);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}
