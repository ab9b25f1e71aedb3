/*
 * Turns a shared triangle mesh into a Bullet shape and answers bounds and closest-point queries on
 * it. Bake scales the vertices, filters the triangles and then builds either a convex hull or a
 * triangle tree with edge data. Replacing the mesh or switching convexity marks the shape dirty,
 * while edits inside the mesh show up as a version difference. The two queries read the current
 * mesh directly, so they do not wait for a bake.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsInternal.h"


void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  ReflectCommon(t);
  t.Property<bool>("convex", [](const MeshCollider& c) { return c.convex(); },
                   [](MeshCollider& c, const bool& v) { c.SetConvex(v); });
}

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
  _mesh = std::move(mesh);
  MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
  if (_convex == convex) return;
  _convex = convex;
  MarkShapeDirty();
}

bool MeshCollider::SourceChanged() const { return _mesh && _mesh->version() != _bakedVersion; }

void MeshCollider::Bake(ShapeBake& out, const Vector3& scale) const {
  out.isMesh = true;
  // Recorded before the early returns, so a mesh that yields no shape does not look changed again
  // until it is edited.
  _bakedVersion = _mesh ? _mesh->version() : 0;
  if (!_mesh) return;  // an empty shape
  const auto& verts = _mesh->vertices();
  const auto& tris = _mesh->triangles();

  // Every vertex is kept, used or not, so the triangle indices stay valid without renumbering.
  out.vertices.reserve(verts.size() * 3);
  for (const Vector3& v : verts) {
    Vector3 s = v * scale;
    out.vertices.insert(out.vertices.end(), {s.x, s.y, s.z});
  }
  // Triangles with a corner out of range or no area are dropped: Bullet cannot use them.
  size_t bad = 0;
  out.indices.reserve(tris.size());
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
    if (a >= verts.size() || b >= verts.size() || c >= verts.size()) {
      ++bad;
      continue;
    }
    Vector3 pa = verts[a] * scale, pb = verts[b] * scale, pc = verts[c] * scale;
    // The cross product's length is twice the area, so this drops triangles below about 5e-8
    // square units, without counting them as bad.
    if (Math::SqrMagnitude(Math::Cross(pb - pa, pc - pa)) < 1e-14f) continue;
    out.indices.insert(out.indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
  }
  if (bad > 0)
    Debug::LogWarning("MeshCollider on '" + gameObject()->name + "': mesh '" + _mesh->name + "' has " +
                      std::to_string(bad) + " triangles with vertex indices out of range; they do not collide");
  if (out.indices.empty()) return;

  Vector3 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < out.vertices.size(); i += 3) {
    Vector3 v(out.vertices[i], out.vertices[i + 1], out.vertices[i + 2]);
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  Vector3 size = hi - lo;
  // Volume of the bounding box, not of the mesh. The floor per side keeps flat meshes above zero:
  // 10 x 0 x 10 gives 10 * 0.001 * 10 = 0.1.
  out.volume = std::max(size.x, 1e-3f) * std::max(size.y, 1e-3f) * std::max(size.z, 1e-3f);

  if (_convex || out.preferConvex) {
    out.convexHull = true;
    auto hull = std::make_unique<btConvexHullShape>();
    for (size_t i = 0; i < out.vertices.size(); i += 3)
      hull->addPoint(btVector3(out.vertices[i], out.vertices[i + 1], out.vertices[i + 2]), false);
    // The points were added without updating the box, so it is computed once here.
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    out.innerRadius = 0.25f * std::min(size.x, std::min(size.y, size.z));
    out.shape = std::move(hull);
    return;
  }

  // Bullet reads these arrays in place, so `out.indices` and `out.vertices` must not be resized
  // from here on and must live as long as the shape.
  out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(verts.size()), out.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  // The box of the corners the triangles use, which Bullet would otherwise find with six
  // passes over all triangles.
  btVector3 usedLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), usedHi = -usedLo;
  for (int index : out.indices) {
    const btScalar* p = &out.vertices[static_cast<size_t>(index) * 3];
    btVector3 v(p[0], p[1], p[2]);
    usedLo.setMin(v);
    usedHi.setMax(v);
  }
  out.meshInterface->setPremadeAabb(usedLo, usedHi);
  // Unquantized trees build faster, and the ground is rebuilt far more often than it is large.
  auto mesh = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), false, true);
  mesh->setMargin(0);
  // The shape keeps only a plain pointer to this map, which is why `out` owns it.
  out.triangleInfo = BuildEdgeInfo(out.vertices, out.indices, out.openEdges);
  mesh->setTriangleInfoMap(out.triangleInfo.get());
  out.concaveMesh = true;
  out.shape = std::move(mesh);
}

Bounds MeshCollider::bounds() const {
  const Transform& t = transform();
  if (!_mesh || _mesh->vertexCount() == 0) return Bounds(t.position(), Vector3(0.0f));
  Vector3 lo, hi;
  _mesh->Bounds(lo, hi);
  Matrix4x4 m = t.localToWorldMatrix();
  // Starts from a transformed corner so the box does not take in the world origin.
  Bounds out(Math::MultiplyPoint(m, lo), Vector3(0.0f));
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: i = 5 gives hi.x, lo.y, hi.z. Under rotation the result
    // encloses the mesh but may be larger than it.
    Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    out.Encapsulate(Math::MultiplyPoint(m, corner));
  }
  return out;
}

// Tests each valid triangle in world space, so the cost grows with the mesh. The result lies on
// the triangles even when the collider uses a hull; if no triangle is valid, `position` itself
// comes back.
Vector3 MeshCollider::ClosestPoint(const Vector3& position) const {
  if (!_mesh || _mesh->triangleCount() == 0) return transform().position();
  Matrix4x4 m = transform().localToWorldMatrix();
  const auto& verts = _mesh->vertices();
  const auto& tris = _mesh->triangles();
  Vector3 best = position;
  float bestDist = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    if (tris[i] >= verts.size() || tris[i + 1] >= verts.size() || tris[i + 2] >= verts.size()) continue;
    Vector3 q = ClosestOnTriangle(position, Math::MultiplyPoint(m, verts[tris[i]]),
                                  Math::MultiplyPoint(m, verts[tris[i + 1]]), Math::MultiplyPoint(m, verts[tris[i + 2]]));
    float d = Math::SqrMagnitude(q - position);
    if (d < bestDist) {
      bestDist = d;
      best = q;
    }
  }
  return best;
}
