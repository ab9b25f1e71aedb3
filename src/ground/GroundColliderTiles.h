#pragma once
// The collision side of a ground block's meshes. Baking a triangle-mesh collider (its tree and
// internal-edge data) costs far more than carving and grows with the triangle count, so a large
// block's face and walls reach the physics world in tiles of a few grid cells: a press marks the
// cells it touched, and only the tiles holding those cells get a new mesh, which their colliders
// re-bake at the next physics step. The renderers still get the whole meshes. A block that fits
// in one tile gives its collider the whole mesh itself.
#include <cstdint>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Object.h"

class CustomTriangleData;
class MeshCollider;

class GroundColliderTiles {
 public:
  // Tiles of `cellsX` x `cellsY` grid cells over a grid of nx x ny cells.
  GroundColliderTiles(int nx, int ny, int cellsX, int cellsY);

  int tileCount() const { return _tilesX * _tilesY; }
  bool SameLayout(int nx, int ny) const { return nx == _nx && ny == _ny; }
  // The tile holding grid cell `cell` (i * ny + j); cells out of range fall in tile 0.
  int TileOfCell(int32_t cell) const;
  // Marks the tile of `cell` as changed since the last Assign; all start changed.
  void MarkCellChanged(int32_t cell) { _changed[static_cast<size_t>(TileOfCell(cell))] = true; }
  void MarkAllChanged() { _changed.assign(_changed.size(), true); }

  // Hands the changed tiles of `mesh` to their colliders. Triangle k of the mesh was emitted
  // from sources[k], whose GridCell names its tile. The scene's `baseCollider` holds the first
  // tile; copies of it on child objects hold the others. A changed tile whose triangles came out
  // the same keeps its mesh, so its collider does not re-bake.
  void Assign(const MeshPtr& mesh, const std::vector<CustomTriangleData*>& sources, MeshCollider& baseCollider);
  // The collider of each tile (empty handles for tiles never assigned).
  const std::vector<Handle<MeshCollider>>& colliders() const { return _colliders; }
  // Destroys the tile objects this made (all but the first tile's), for a block whose grid changes.
  void DestroyAddedColliders();

 private:
  MeshCollider* ColliderFor(int tile, MeshCollider& baseCollider);

  int _nx, _ny, _cellsX, _cellsY, _tilesX, _tilesY;
  std::vector<bool> _changed;                    // per tile, since the last Assign
  std::vector<Handle<MeshCollider>> _colliders;  // owned by their objects (children of the base's)
  std::vector<MeshPtr> _tileMeshes;              // what each tile's collider holds now
  // Scratch of one Assign, kept to avoid allocating per press.
  std::vector<std::vector<uint32_t>> _triangles_Buffer;  // first index of each triangle, per changed tile
  std::vector<Vector3> _vertices_Buffer;
  std::vector<uint32_t> _indices_Buffer;
  std::vector<uint32_t> _remap_Buffer;  // mesh vertex -> tile vertex, valid where stamped
  std::vector<uint32_t> _stamp_Buffer;  // the tile pass that last copied each mesh vertex
  uint32_t _stamp = 0;
};
