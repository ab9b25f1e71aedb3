#pragma once
// Engine-only: the edge data Bullet's contact smoothing reads for a triangle mesh (for every
// triangle edge shared with a neighbour: the fold angle and whether it is a ridge). Computed
// here from a hash of the edges, which is much faster than Bullet's own search, and extended
// across the seams between neighbouring mesh colliders, so a capsule crossing from one ground
// tile onto the next does not catch on the joint.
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

// Fills `info` for the edges shared inside the mesh (indices three per triangle into xyz
// vertices) and lists the open edges.
void BuildEdgeInfo(const std::vector<btScalar>& vertices, const std::vector<int>& indices, btTriangleInfoMap& info,
                   std::vector<OpenEdge>& open);

// A mesh placed in the world, for joining seams.
struct PlacedMesh {
  btTriangleInfoMap* info;  // the mesh's; its open edges' entries are rewritten
  const std::vector<OpenEdge>* open;
  btTransform pose;  // mesh space to world
};

// Gives each open edge of `mesh` that meets an open edge of one of `neighbours` (same corners in
// world space) the fold angle to that neighbour's triangle; open edges that meet none are reset.
void LinkSeams(const PlacedMesh& mesh, const std::vector<PlacedMesh>& neighbours);
