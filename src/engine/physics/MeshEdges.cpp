#include "engine/physics/MeshEdges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {
// Corners closer than this are one corner (positions are snapped to this grid for lookups).
constexpr double kWeld = 1e-4;
// Folds flatter than this (sine of the angle) count as flat: contacts there take the face normal.
constexpr btScalar kFlat = 0.01f;

CornerKey KeyOf(const btVector3& p) {
  return CornerKey{std::llround(p.x() / kWeld), std::llround(p.y() / kWeld), std::llround(p.z() / kWeld)};
}
bool Less(const CornerKey& p, const CornerKey& q) {
  if (p.x != q.x) return p.x < q.x;
  if (p.y != q.y) return p.y < q.y;
  return p.z < q.z;
}
EdgeKey EdgeOf(const CornerKey& a, const CornerKey& b) { return Less(a, b) ? EdgeKey{a, b} : EdgeKey{b, a}; }

btScalar& AngleOf(btTriangleInfo& info, int slot) {
  return slot == 0 ? info.m_edgeV0V1Angle : slot == 1 ? info.m_edgeV1V2Angle : info.m_edgeV2V0Angle;
}
int ConvexFlag(int slot) { return slot == 0 ? TRI_INFO_V0V1_CONVEX : slot == 1 ? TRI_INFO_V1V2_CONVEX : TRI_INFO_V2V0_CONVEX; }
int SwapFlag(int slot) {
  return slot == 0 ? TRI_INFO_V0V1_SWAP_NORMALB : slot == 1 ? TRI_INFO_V1V2_SWAP_NORMALB : TRI_INFO_V2V0_SWAP_NORMALB;
}

btTriangleInfo& EntryFor(btTriangleInfoMap& map, int triangle) {
  // One sub-part: Bullet's key for a triangle is its index.
  if (btTriangleInfo* found = map.find(btHashInt(triangle))) return *found;
  map.insert(btHashInt(triangle), btTriangleInfo());
  return *map.find(btHashInt(triangle));
}

// Records, for edge `slot` of triangle A (corners `from` -> `to` in A's winding, normal nA), the
// neighbour B across it: B's normal, its third corner and whether B runs the edge the other way.
// Bullet's smoothing rotates A's normal about the edge by the stored angle to get B's normal
// (negated when the swap flag is set), and treats ridges and valleys differently.
void SetEdge(btTriangleInfo& info, int slot, const btVector3& from, const btVector3& to, const btVector3& nA,
             btVector3 nB, const btVector3& thirdB, bool bRunsOpposite) {
  // B wound the other way round: take its normal as if it were wound like A.
  if (!bRunsOpposite) nB = -nB;
  // The rotation axis Bullet uses for each slot is the edge taken backwards.
  btVector3 axis = (from - to).normalized();
  btScalar sine = axis.dot(nA.cross(nB));
  btScalar cosine = nA.dot(nB);
  btScalar angle = 0;
  bool ridge = false;
  if (std::fabs(sine) >= kFlat || cosine < 0) {
    angle = std::atan2(sine, cosine);
    // A ridge when B falls away below A's plane.
    btVector3 intoB = thirdB - from;
    intoB -= axis * axis.dot(intoB);
    ridge = nA.dot(intoB) < 0;
  }
  AngleOf(info, slot) = angle;
  info.m_flags &= ~(ConvexFlag(slot) | SwapFlag(slot));
  info.m_flags |= ridge ? ConvexFlag(slot) : 0;
}

btVector3 NormalOf(const btVector3& a, const btVector3& b, const btVector3& c) { return (b - a).cross(c - a).normalized(); }

// Bullet's edge map with room for an entry per triangle from the start: growing it insert by
// insert re-hashes it again and again.
struct SizedTriangleInfoMap final : btTriangleInfoMap {
  explicit SizedTriangleInfoMap(int triangles) {
    int capacity = 1;
    while (capacity < triangles) capacity *= 2;
    m_valueArray.reserve(capacity);
    m_keyArray.reserve(capacity);
    growTables(btHashInt(0));
  }
};

// Scratch of one BuildEdgeInfo, kept so re-baking ground allocates nothing here.
struct EdgeScratch {
  std::vector<CornerKey> keys;   // per vertex
  std::vector<int> byKey;        // vertex indices ordered by key
  std::vector<uint32_t> corner;  // per vertex: its welded corner's number
  std::vector<btVector3> normals;  // per triangle
  struct Side {
    uint64_t edge;  // the two welded corners, lower first
    int side;       // triangle * 3 + slot
    bool operator<(const Side& o) const { return edge != o.edge ? edge < o.edge : side < o.side; }
  };
  std::vector<Side> sides;
};
thread_local EdgeScratch scratch;
}  // namespace

size_t EdgeKeyHash::operator()(const EdgeKey& k) const {
  uint64_t h = 1469598103934665603ull;
  for (int64_t v : {k.a.x, k.a.y, k.a.z, k.b.x, k.b.y, k.b.z}) h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
  return static_cast<size_t>(h);
}

std::unique_ptr<btTriangleInfoMap> BuildEdgeInfo(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                                                 std::vector<OpenEdge>& open) {
  auto corner = [&](int index) {
    const btScalar* p = &vertices[static_cast<size_t>(index) * 3];
    return btVector3(p[0], p[1], p[2]);
  };
  // Weld the vertices once (corners on one grid place get one number); an edge is then the pair
  // of its corners' numbers, and sorting the triangles' sides brings each edge's sides together.
  EdgeScratch& s = scratch;
  size_t vertexCount = vertices.size() / 3;
  s.keys.resize(vertexCount);
  for (size_t v = 0; v < vertexCount; ++v) s.keys[v] = KeyOf(corner(static_cast<int>(v)));
  s.byKey.resize(vertexCount);
  std::iota(s.byKey.begin(), s.byKey.end(), 0);
  std::sort(s.byKey.begin(), s.byKey.end(), [&](int a, int b) { return Less(s.keys[size_t(a)], s.keys[size_t(b)]); });
  s.corner.resize(vertexCount);
  uint32_t welded = 0;
  for (size_t i = 0; i < vertexCount; ++i) {
    if (i > 0 && !(s.keys[size_t(s.byKey[i])] == s.keys[size_t(s.byKey[i - 1])])) ++welded;
    s.corner[size_t(s.byKey[i])] = welded;
  }

  int triangles = static_cast<int>(indices.size() / 3);
  auto map = std::make_unique<SizedTriangleInfoMap>(triangles);
  btTriangleInfoMap& info = *map;
  s.sides.clear();
  s.sides.reserve(indices.size());
  s.normals.resize(size_t(triangles));
  for (int t = 0; t < triangles; ++t) {
    s.normals[size_t(t)] = NormalOf(corner(indices[size_t(t * 3)]), corner(indices[size_t(t * 3 + 1)]),
                                    corner(indices[size_t(t * 3 + 2)]));
    for (int slot = 0; slot < 3; ++slot) {
      uint64_t p = s.corner[size_t(indices[size_t(t * 3 + slot)])];
      uint64_t q = s.corner[size_t(indices[size_t(t * 3 + (slot + 1) % 3)])];
      s.sides.push_back({p < q ? (p << 32 | q) : (q << 32 | p), t * 3 + slot});
    }
  }
  std::sort(s.sides.begin(), s.sides.end());

  auto describe = [&](int side, btVector3& from, btVector3& to, btVector3& third, btVector3& normal) {
    int t = side / 3, slot = side % 3;
    from = corner(indices[size_t(t * 3 + slot)]);
    to = corner(indices[size_t(t * 3 + (slot + 1) % 3)]);
    third = corner(indices[size_t(t * 3 + (slot + 2) % 3)]);
    normal = s.normals[size_t(t)];
  };
  for (size_t i = 0; i < s.sides.size();) {
    size_t end = i + 1;
    while (end < s.sides.size() && s.sides[end].edge == s.sides[i].edge) ++end;
    size_t count = end - i;
    if (count == 1) {
      OpenEdge e;
      describe(s.sides[i].side, e.from, e.to, e.third, e.normal);
      e.triangle = s.sides[i].side / 3;
      e.slot = s.sides[i].side % 3;
      open.push_back(e);
    } else if (count == 2) {  // (more than two faces on one edge: no smoothing there)
      int a = s.sides[i].side, b = s.sides[i + 1].side;
      btVector3 fromA, toA, thirdA, nA, fromB, toB, thirdB, nB;
      describe(a, fromA, toA, thirdA, nA);
      describe(b, fromB, toB, thirdB, nB);
      int toCornerB = indices[size_t((b / 3) * 3 + (b % 3 + 1) % 3)];
      bool opposite = s.corner[size_t(indices[size_t(a)])] == s.corner[size_t(toCornerB)];
      SetEdge(EntryFor(info, a / 3), a % 3, fromA, toA, nA, nB, thirdB, opposite);
      SetEdge(EntryFor(info, b / 3), b % 3, fromB, toB, nB, nA, thirdA, opposite);
    }
    i = end;
  }
  // Keep the open edges in triangle order.
  std::sort(open.begin(), open.end(),
            [](const OpenEdge& a, const OpenEdge& b) { return a.triangle != b.triangle ? a.triangle < b.triangle : a.slot < b.slot; });
  return map;
}

// ---------------------------------------------------------------------------------------------
// Seams.

SeamIndex::Place& SeamIndex::Mark(const EdgeKey& key) {
  Place& place = _places[key];
  if (!place.changed) {
    place.changed = true;
    _changed.push_back(key);
  }
  return place;
}

void SeamIndex::List(SeamMesh& mesh) {
  if (mesh.listed) Unlist(mesh);
  const btTransform& pose = mesh.pose;
  mesh.toMesh = pose.inverse();
  mesh.placed.clear();
  mesh.placed.reserve(mesh.open->size());
  for (const OpenEdge& e : *mesh.open) {
    SeamMesh::Placed p{pose * e.from, pose * e.to, pose * e.third, pose.getBasis() * e.normal, {}};
    p.key = EdgeOf(KeyOf(p.from), KeyOf(p.to));
    mesh.placed.push_back(p);
    Mark(p.key).entries.push_back(Entry{&mesh, static_cast<int>(mesh.placed.size() - 1)});
  }
  mesh.listed = true;
}

void SeamIndex::Unlist(SeamMesh& mesh) {
  if (!mesh.listed) return;
  for (const SeamMesh::Placed& p : mesh.placed) {
    auto& entries = Mark(p.key).entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.mesh == &mesh; }),
                  entries.end());
  }
  mesh.placed.clear();
  mesh.listed = false;
}

void SeamIndex::Relink() {
  for (const EdgeKey& key : _changed) {
    auto it = _places.find(key);
    if (it == _places.end() || !it->second.changed) continue;
    Place& place = it->second;
    place.changed = false;
    if (place.entries.empty()) {
      _places.erase(it);
      continue;
    }
    for (const Entry& near : place.entries) {
      // The partner: another mesh's edge here, the lowest rank first, then its first edge.
      const Entry* far = nullptr;
      for (const Entry& other : place.entries) {
        if (other.mesh == near.mesh) continue;
        if (!far || other.mesh->rank < far->mesh->rank || (other.mesh->rank == far->mesh->rank && other.edge < far->edge))
          far = &other;
      }
      SeamMesh& mesh = *near.mesh;
      const OpenEdge& e = (*mesh.open)[size_t(near.edge)];
      if (!far) {
        if (btTriangleInfo* info = mesh.info->find(btHashInt(e.triangle))) {
          AngleOf(*info, e.slot) = SIMD_2_PI;  // open again: a real rim
          info->m_flags &= ~(ConvexFlag(e.slot) | SwapFlag(e.slot));
        }
        continue;
      }
      const SeamMesh::Placed& f = far->mesh->placed[size_t(far->edge)];
      const SeamMesh::Placed& n = mesh.placed[size_t(near.edge)];
      btVector3 nB = mesh.toMesh.getBasis() * f.normal;
      btVector3 thirdB = mesh.toMesh * f.third;
      bool opposite = KeyOf(n.from) == KeyOf(f.to);
      SetEdge(EntryFor(*mesh.info, e.triangle), e.slot, e.from, e.to, e.normal, nB, thirdB, opposite);
    }
  }
  _changed.clear();
}
