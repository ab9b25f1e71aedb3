/*
 * Generates the unit primitive meshes and picks coarser versions of the round ones when they
 * appear small. Each generator collects vertices and indices in a Builder; spheres and capsules
 * describe only a profile, which Revolve sweeps around y. SharedShapes builds one set of meshes on
 * first use, and Shared hands out the full versions. LevelOfDetail recognises those by pointer, so
 * a fresh mesh from ByName is returned unchanged. Triangles are wound so that (b - a) x (c - a)
 * points along the face normal, and new shapes must keep to that.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> tri;
  // Returns the new vertex's index. The three arrays grow together, so one index serves position,
  // normal and UV.
  uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Two triangles a-b-c, a-c-d.
  void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { tri.insert(tri.end(), {a, b, c, a, c, d}); }
  // Moves the arrays into the mesh, so a Builder can be built only once.
  MeshPtr Build(const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(0, std::move(uv));
    m->SetTriangles(std::move(tri));
    return m;
  }
};

// A surface of revolution around y: profile points (radius, height, normal in the r-y plane).
struct ProfilePoint {
  float r, y;
  Vector2 normal;
  float v;
};
// Sweeps the profile around y. The profile must run from bottom to top, or the triangles face
// inward. Each ring has segments + 1 vertices: the last repeats the first position but has u = 1
// instead of 0, so the texture does not run backwards across the seam. 24 segments give 25
// columns.
MeshPtr Revolve(const std::vector<ProfilePoint>& profile, int segments, const std::string& name) {
  Builder b;
  int cols = segments + 1;
  for (const auto& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Math::PI * s / segments;
      float c = std::cos(a), sn = std::sin(a);
      b.Add({p.r * c, p.y, p.r * sn}, Math::Normalized(Vector3(p.normal.x * c, p.normal.y, p.normal.x * sn)),
            {static_cast<float>(s) / segments, p.v});
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < segments; ++s) {
      // Vertices lie ring by ring, so adding cols steps to the same column one ring up. At a pole
      // the ring has radius 0 and one triangle of each quad collapses to no area.
      uint32_t a = static_cast<uint32_t>(i * cols + s);
      b.QuadIdx(a, a + cols, a + cols + 1, a + 1);
    }
  return b.Build(name);
}
}  // namespace

namespace Primitives {

MeshPtr Box() {
  Builder b;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& nrm : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(nrm.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    // This order makes u x w equal the normal on each face, which sets the winding: for +x, u is
    // +y and w is +z. The y faces take x as u, because y would be parallel to the normal and the
    // cross product zero.
    Vector3 w = Math::Cross(nrm, u);
    Vector3 c = nrm * 0.5f;
    uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
    uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
    uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
    uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
    b.QuadIdx(i0, i1, i2, i3);
  }
  return b.Build("Box");
}

MeshPtr Sphere(int segments, int rings) {
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    float phi = Math::PI * r / rings;  // 0 at the bottom
    // Halfway up, phi is pi / 2, giving radius 0.5 at height 0.
    float y = -std::cos(phi) * 0.5f, rad = std::sin(phi) * 0.5f;
    profile.push_back({rad, y, {std::sin(phi), -std::cos(phi)}, static_cast<float>(r) / rings});
  }
  return Revolve(profile, segments, "Sphere");
}

// Two half spheres moved down and up by 0.5. No rings are needed between them: Revolve joins the
// last bottom ring (y = -0.5) to the first top ring (y = 0.5), both of radius 0.5 with level
// normals, and that band is the straight side. It takes v from 0.25 to 0.75.
MeshPtr Capsule(int segments, int ringsPerCap) {
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= ringsPerCap; ++r) {  // bottom cap
    float phi = 0.5f * Math::PI * r / ringsPerCap;
    profile.push_back({std::sin(phi) * 0.5f, -0.5f - std::cos(phi) * 0.5f, {std::sin(phi), -std::cos(phi)},
                       0.25f * r / ringsPerCap});
  }
  for (int r = 0; r <= ringsPerCap; ++r) {  // top cap
    float phi = 0.5f * Math::PI + 0.5f * Math::PI * r / ringsPerCap;
    profile.push_back({std::sin(phi) * 0.5f, 0.5f - std::cos(phi) * 0.5f, {std::sin(phi), -std::cos(phi)},
                       0.75f + 0.25f * r / ringsPerCap});
  }
  return Revolve(profile, segments, "Capsule");
}

MeshPtr Cylinder(int segments) {
  Builder b;
  int cols = segments + 1;
  for (int ring = 0; ring < 2; ++ring)
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Math::PI * s / segments;
      Vector3 dir(std::cos(a), 0, std::sin(a));
      b.Add(dir * 0.5f + Vector3(0, ring ? 1.0f : -1.0f, 0), dir, {static_cast<float>(s) / segments, float(ring)});
    }
  for (int s = 0; s < segments; ++s) b.QuadIdx(s, cols + s, cols + s + 1, s + 1);
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? 1.0f : -1.0f;
    Vector3 nrm(0, y, 0);
    // The caps get their own rim vertices, since the side's normals point outward and sharing them
    // would shade the edge as if it were round.
    uint32_t centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Math::PI * s / segments;
      b.Add({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, nrm, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
      uint32_t a = first + s, c = first + s + 1;
      // Seen from above and from below the rim runs in opposite directions, so the two caps need
      // opposite index orders.
      if (cap) b.tri.insert(b.tri.end(), {centre, c, a});
      else b.tri.insert(b.tri.end(), {centre, a, c});
    }
  }
  return b.Build("Cylinder");
}

MeshPtr Quad() {
  Builder b;
  Vector3 nrm(0, 0, -1);
  uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, nrm, {0, 0});
  uint32_t i1 = b.Add({-0.5f, 0.5f, 0}, nrm, {0, 1});
  uint32_t i2 = b.Add({0.5f, 0.5f, 0}, nrm, {1, 1});
  uint32_t i3 = b.Add({0.5f, -0.5f, 0}, nrm, {1, 0});
  b.QuadIdx(i0, i1, i2, i3);
  return b.Build("Quad");
}

MeshPtr ByName(const std::string& name) {
  if (name == "Box") return Box();
  if (name == "Sphere") return Sphere();
  if (name == "Capsule") return Capsule();
  if (name == "Cylinder") return Cylinder();
  if (name == "Quad") return Quad();
  return nullptr;
}

namespace {
// A shared primitive and its coarser stand-ins. A round shape of n segments strays at most
// r (1 - cos(pi / n)) from its circle: under a pixel for 12 segments below 32 pixels of radius,
// and for 8 segments below 12.
struct SharedShape {
  MeshPtr full, middle, coarse;
  float radius = 0;
};
constexpr float kMiddleBelowPixels = 32.0f, kCoarseBelowPixels = 12.0f;

float FarthestVertex(const Mesh& mesh) {
  float farthest2 = 0;
  // Compares squared lengths, so a single square root at the end is enough.
  for (const Vector3& v : mesh.vertices()) farthest2 = std::max(farthest2, Math::SqrMagnitude(v));
  return std::sqrt(farthest2);
}

std::map<std::string, SharedShape>& SharedShapes() {
  // Filled once and not changed afterwards, so the pointers and references handed out from it stay
  // valid.
  static std::map<std::string, SharedShape> shapes = [] {
    std::map<std::string, SharedShape> m;
    m["Box"] = {Box(), nullptr, nullptr, 0};
    m["Sphere"] = {Sphere(), Sphere(12, 8), Sphere(8, 6), 0};
    m["Capsule"] = {Capsule(), Capsule(12, 4), Capsule(8, 3), 0};
    m["Cylinder"] = {Cylinder(), nullptr, nullptr, 0};
    m["Quad"] = {Quad(), nullptr, nullptr, 0};
    for (auto& [name, shape] : m) shape.radius = FarthestVertex(*shape.full);
    return m;
  }();
  return shapes;
}

const SharedShape* ShapeOf(const Mesh* mesh) {
  for (const auto& [name, shape] : SharedShapes())
    if (shape.full.get() == mesh) return &shape;
  return nullptr;
}
}  // namespace

const MeshPtr& Shared(const std::string& name) {
  // Gives the unknown-name case a null MeshPtr that outlives the call, as the result is a
  // reference.
  static const MeshPtr none;
  auto& shapes = SharedShapes();
  auto it = shapes.find(name);
  return it == shapes.end() ? none : it->second.full;
}

// May return its own argument by reference, so the caller's MeshPtr must outlive the result. A
// full sphere has radius 0.5: at 64 pixels per unit it covers 32 and stays full, at 40 it covers
// 20 and becomes the middle mesh, at 20 it covers 10 and becomes the coarse one.
const MeshPtr& LevelOfDetail(const MeshPtr& mesh, float pixelsPerUnit) {
  const SharedShape* shape = ShapeOf(mesh.get());
  if (!shape || !shape->middle) return mesh;
  float pixelRadius = shape->radius * pixelsPerUnit;
  if (pixelRadius >= kMiddleBelowPixels) return mesh;
  return pixelRadius >= kCoarseBelowPixels ? shape->middle : shape->coarse;
}

}  // namespace Primitives
