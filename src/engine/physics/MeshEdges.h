#pragma once
// Engine-only: the edge data Bullet's contact smoothing reads for a triangle mesh (for every
// triangle edge shared with a neighbour: the fold angle and whether it is a ridge). Computed
// here from a hash of the edges, which is much faster than Bullet's own search, and extended
// across the seams between neighbouring mesh colliders, so a capsule crossing from one ground
// tile onto the next does not catch on the joint.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

// An edge of a mesh that no other triangle of the same mesh shares.
struct OpenEdge {
  btVector3 from, to;  // in the triangle's winding order, mesh space
  btVector3 third;     // the triangle's other corner
  btVector3 normal;    // the triangle's normal
  int triangle = 0;
  int slot = 0;  // 0: corners 0-1, 1: corners 1-2, 2: corners 2-0
};

// The edge data of a mesh (indices three per triangle into xyz vertices) for the edges shared
// inside it; lists the open edges.
std::unique_ptr<btTriangleInfoMap> BuildEdgeInfo(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                                                 std::vector<OpenEdge>& open);

// Where a corner falls on the weld grid (corners closer than the grid step are one corner).
struct CornerKey {
  int64_t x, y, z;
  bool operator==(const CornerKey&) const = default;
};
// An edge by its corners' grid places.
struct EdgeKey {
  CornerKey a, b;  // ordered, so both windings give one key
  bool operator==(const EdgeKey&) const = default;
};
struct EdgeKeyHash {
  size_t operator()(const EdgeKey& k) const;
};

// A mesh placed in the world that joins its open edges to other meshes'. Its owner keeps it and
// unlists it before it, its edge data or its pose change; the index points at it while listed.
struct SeamMesh {
  // Set before listing; they must stay valid while listed.
  btTriangleInfoMap* info = nullptr;  // the mesh's; its open edges' entries are rewritten
  const std::vector<OpenEdge>* open = nullptr;
  btTransform pose = btTransform::getIdentity();  // mesh space to world
  uint32_t rank = 0;  // where several meshes meet one edge, the lowest rank's is joined

  // Kept by the SeamIndex while listed.
  struct Placed {
    btVector3 from, to, third, normal;  // world space
    EdgeKey key;
  };
  std::vector<Placed> placed;  // per open edge
  btTransform toMesh = btTransform::getIdentity();
  bool listed = false;
};

// The open edges of every listed mesh by where they lie in the world. A mesh that is listed,
// unlisted or re-listed marks its edges' places; Relink then joins (or opens again) only the
// edges at those places, so re-baking one tile of a large ground costs its own rim, not a search
// through all its neighbours'.
class SeamIndex {
 public:
  // Adds the open edges of `mesh` (info, open, pose and rank set).
  void List(SeamMesh& mesh);
  // Takes the mesh's edges out; its neighbours' edges there open again at the next Relink.
  void Unlist(SeamMesh& mesh);
  bool HasChanges() const { return !_changed.empty(); }
  // Gives each open edge at a changed place the fold angle to the lowest-ranked other mesh's
  // open edge with the same corners; an edge that meets none is reset to a rim.
  void Relink();

 private:
  struct Entry {
    SeamMesh* mesh;
    int edge;
  };
  struct Place {
    std::vector<Entry> entries;
    bool changed = false;
  };
  Place& Mark(const EdgeKey& key);
  std::unordered_map<EdgeKey, Place, EdgeKeyHash> _places;
  std::vector<EdgeKey> _changed;  // places marked since the last Relink
};
