#include "engine/physics/MeshEdges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {
// Corners closer than this are one corner (positions are snapped to this grid for lookups).
constexpr double kWeld = 1e-4;
// Folds flatter than this (sine of the angle) count as flat: contacts there take the face normal.
constexpr btScalar kFlat = 0.01f;

struct CornerKey {
  int64_t x, y, z;
  bool operator==(const CornerKey&) const = default;
};
CornerKey KeyOf(const btVector3& p) {
  return CornerKey{std::llround(p.x() / kWeld), std::llround(p.y() / kWeld), std::llround(p.z() / kWeld)};
}
struct EdgeKey {
  CornerKey a, b;  // ordered, so both windings give one key
  bool operator==(const EdgeKey&) const = default;
};
bool Less(const CornerKey& p, const CornerKey& q) {
  if (p.x != q.x) return p.x < q.x;
  if (p.y != q.y) return p.y < q.y;
  return p.z < q.z;
}
EdgeKey EdgeOf(const btVector3& p, const btVector3& q) {
  CornerKey a = KeyOf(p), b = KeyOf(q);
  return Less(a, b) ? EdgeKey{a, b} : EdgeKey{b, a};
}
struct EdgeHash {
  size_t operator()(const EdgeKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (int64_t v : {k.a.x, k.a.y, k.a.z, k.b.x, k.b.y, k.b.z}) h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};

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
}  // namespace

void BuildEdgeInfo(const std::vector<btScalar>& vertices, const std::vector<int>& indices, btTriangleInfoMap& info,
                   std::vector<OpenEdge>& open) {
  auto corner = [&](int index) {
    const btScalar* p = &vertices[static_cast<size_t>(index) * 3];
    return btVector3(p[0], p[1], p[2]);
  };
  int triangles = static_cast<int>(indices.size() / 3);
  struct Side {
    int triangle, slot;
  };
  struct Sides {
    Side first{-1, 0}, second{-1, 0};
    int count = 0;
  };
  std::unordered_map<EdgeKey, Sides, EdgeHash> edges;
  edges.reserve(static_cast<size_t>(triangles) * 2);
  for (int t = 0; t < triangles; ++t)
    for (int slot = 0; slot < 3; ++slot) {
      btVector3 p = corner(indices[static_cast<size_t>(t * 3 + slot)]);
      btVector3 q = corner(indices[static_cast<size_t>(t * 3 + (slot + 1) % 3)]);
      Sides& s = edges[EdgeOf(p, q)];
      (s.count == 0 ? s.first : s.second) = Side{t, slot};
      ++s.count;
    }

  auto describe = [&](const Side& s, btVector3& from, btVector3& to, btVector3& third, btVector3& normal) {
    btVector3 v[3] = {corner(indices[static_cast<size_t>(s.triangle * 3)]),
                      corner(indices[static_cast<size_t>(s.triangle * 3 + 1)]),
                      corner(indices[static_cast<size_t>(s.triangle * 3 + 2)])};
    from = v[s.slot];
    to = v[(s.slot + 1) % 3];
    third = v[(s.slot + 2) % 3];
    normal = NormalOf(v[0], v[1], v[2]);
  };
  for (auto& [key, s] : edges) {
    if (s.count == 1) {
      OpenEdge e;
      describe(s.first, e.from, e.to, e.third, e.normal);
      e.triangle = s.first.triangle;
      e.slot = s.first.slot;
      open.push_back(e);
      continue;
    }
    if (s.count != 2) continue;  // more than two faces on one edge: no smoothing there
    btVector3 fromA, toA, thirdA, nA, fromB, toB, thirdB, nB;
    describe(s.first, fromA, toA, thirdA, nA);
    describe(s.second, fromB, toB, thirdB, nB);
    bool opposite = KeyOf(fromA) == KeyOf(toB);
    SetEdge(EntryFor(info, s.first.triangle), s.first.slot, fromA, toA, nA, nB, thirdB, opposite);
    SetEdge(EntryFor(info, s.second.triangle), s.second.slot, fromB, toB, nB, nA, thirdA, opposite);
  }
  // Map iteration order varies; keep the open edges in a fixed order.
  std::sort(open.begin(), open.end(),
            [](const OpenEdge& a, const OpenEdge& b) { return a.triangle != b.triangle ? a.triangle < b.triangle : a.slot < b.slot; });
}

void LinkSeams(const PlacedMesh& mesh, const std::vector<PlacedMesh>& neighbours) {
  struct Far {
    btVector3 from, to, third, normal;  // world space
  };
  std::unordered_map<EdgeKey, Far, EdgeHash> theirs;
  for (const PlacedMesh& n : neighbours)
    for (const OpenEdge& e : *n.open) {
      Far f{n.pose * e.from, n.pose * e.to, n.pose * e.third, n.pose.getBasis() * e.normal};
      theirs.emplace(EdgeOf(f.from, f.to), f);
    }
  btTransform toMesh = mesh.pose.inverse();
  for (const OpenEdge& e : *mesh.open) {
    auto it = theirs.find(EdgeOf(mesh.pose * e.from, mesh.pose * e.to));
    if (it == theirs.end()) {
      if (btTriangleInfo* info = mesh.info->find(btHashInt(e.triangle))) {
        AngleOf(*info, e.slot) = SIMD_2_PI;  // open again: a real rim
        info->m_flags &= ~(ConvexFlag(e.slot) | SwapFlag(e.slot));
      }
      continue;
    }
    const Far& f = it->second;
    btVector3 nB = toMesh.getBasis() * f.normal;
    btVector3 thirdB = toMesh * f.third;
    bool opposite = KeyOf(mesh.pose * e.from) == KeyOf(f.to);
    SetEdge(EntryFor(*mesh.info, e.triangle), e.slot, e.from, e.to, e.normal, nB, thirdB, opposite);
  }
}
