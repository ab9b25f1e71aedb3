/*
 * Sorts the triangles of an emitted mesh into per-tile lists by the grid cell of their source
 * record, then builds a compact mesh for the tiles marked as changed. Callers mark cells first and
 * then call Assign, which clears the marks as it goes. Colliders for tiles past the first are made
 * on demand during Assign and kept for later calls. DestroyAddedColliders forgets them and marks
 * everything changed, so the next Assign starts afresh.
 */
#include "ground/GroundColliderTiles.h"

#include <algorithm>
#include <cassert>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/MeshCollider.h"
#include "ground/CustomTriangleData.h"
#include "ground/GroundColliderTile.h"

GroundColliderTiles::GroundColliderTiles(int nx, int ny, int cellsX, int cellsY)
    : _nx(nx), _ny(ny), _cellsX(std::max(1, cellsX)), _cellsY(std::max(1, cellsY)) {
  assert(nx > 0 && ny > 0 && "GroundColliderTiles: a grid has at least one cell each way");
  // Rounds up so that a partial last tile takes the leftover cells: 20 cells in tiles of 6 give
  // (20 + 5) / 6 = 4 tiles, the last one 2 cells wide.
  _tilesX = (nx + _cellsX - 1) / _cellsX;
  _tilesY = (ny + _cellsY - 1) / _cellsY;
  size_t tiles = static_cast<size_t>(tileCount());
  _changed.assign(tiles, true);
  _colliders.resize(tiles);
  _tileMeshes.resize(tiles);
  _triangles_Buffer.resize(tiles);
}

int GroundColliderTiles::TileOfCell(int32_t cell) const {
  if (cell < 0 || cell >= _nx * _ny) return 0;
  int i = cell / _ny, j = cell % _ny;
  // In a 20 x 10 grid with 6-cell tiles there are 2 tiles along y, so cell 137 is i = 13, j = 7
  // and lands in tile (13 / 6) * 2 + 7 / 6 = 5.
  return (i / _cellsX) * _tilesY + j / _cellsY;
}

MeshCollider* GroundColliderTiles::ColliderFor(int tile, MeshCollider& baseCollider) {
  Handle<MeshCollider>& slot = _colliders[static_cast<size_t>(tile)];
  if (tile == 0) slot = &baseCollider;
  if (!slot) {
    // Each further tile sits on a child object of its own: the physics layer finds a
    // collider's body through its object's components, which stays cheap with one per object.
    GameObject* owner = baseCollider.gameObject();
    auto child = GameObject::CreateDetached(owner->name + " tile " + std::to_string(tile));
    child->layer = owner->layer;
    child->tag = owner->tag;
    child->AddComponent<GroundColliderTile>()->standsFor = owner;
    auto* copy = child->AddComponent<MeshCollider>();
    copy->SetIsTrigger(baseCollider.isTrigger());
    copy->SetFriction(baseCollider.friction());
    copy->SetBounciness(baseCollider.bounciness());
    copy->SetConvex(baseCollider.convex());
    owner->AddChild(std::move(child));
    slot = copy;
  }
  return slot.Get();
}

void GroundColliderTiles::Assign(const MeshPtr& mesh, const std::vector<CustomTriangleData*>& sources,
                                 MeshCollider& baseCollider) {
  assert(sources.size() == static_cast<size_t>(mesh->triangleCount()) &&
         "GroundColliderTiles::Assign: pass the records the mesh was emitted from, one per triangle");
  if (tileCount() == 1) {
    _colliders[0] = &baseCollider;
    if (baseCollider.sharedMesh() != mesh) baseCollider.SetSharedMesh(mesh);
    _changed[0] = false;
    return;
  }
  const auto& vertices = mesh->vertices();
  const auto& triangles = mesh->triangles();
  for (auto& list : _triangles_Buffer) list.clear();
  for (size_t k = 0; k < sources.size(); ++k) {
    size_t tile = static_cast<size_t>(TileOfCell(sources[k]->GridCell));
    if (_changed[tile]) _triangles_Buffer[tile].push_back(static_cast<uint32_t>(3 * k));
  }
  if (_stamp_Buffer.size() < vertices.size()) {
    _remap_Buffer.resize(vertices.size());
    _stamp_Buffer.assign(vertices.size(), 0);
    _stamp = 0;
  }

  for (int tile = 0; tile < tileCount(); ++tile) {
    size_t t = static_cast<size_t>(tile);
    if (!_changed[t]) continue;
    _changed[t] = false;
    // Zero is the value of an untouched stamp, so when the counter wraps, the old stamps are wiped
    // and this pass takes 1; otherwise leftovers of an earlier round could pass for vertices
    // already copied.
    if (++_stamp == 0) {
      std::fill(_stamp_Buffer.begin(), _stamp_Buffer.end(), 0u);
      _stamp = 1;
    }
    // The tile copies the vertices it uses in first-use order, so a tile whose triangles did
    // not change comes out identical to the mesh its collider already holds.
    _vertices_Buffer.clear();
    _indices_Buffer.clear();
    for (uint32_t first : _triangles_Buffer[t]) {
      for (uint32_t v : {triangles[first], triangles[first + 1], triangles[first + 2]}) {
        // Triangles (4, 7, 9) and (7, 9, 2) copy vertices 4, 7, 9, 2 and give the indices 0, 1, 2,
        // 1, 2, 3.
        if (_stamp_Buffer[v] != _stamp) {
          _stamp_Buffer[v] = _stamp;
          _remap_Buffer[v] = static_cast<uint32_t>(_vertices_Buffer.size());
          _vertices_Buffer.push_back(vertices[v]);
        }
        _indices_Buffer.push_back(_remap_Buffer[v]);
      }
    }
    MeshCollider* collider = ColliderFor(tile, baseCollider);
    const MeshPtr& held = _tileMeshes[t];
    // Skipping needs the collider to still hold this tile's mesh, so a newly made collider gets
    // one even if the geometry is unchanged. A tile carved bare does not match its old mesh and is
    // handed an empty one.
    if (held && collider->sharedMesh() == held && held->vertices() == _vertices_Buffer &&
        held->triangles() == _indices_Buffer)
      continue;
    auto tileMesh = std::make_shared<Mesh>();
    tileMesh->name = mesh->name;
    tileMesh->SetVertices(_vertices_Buffer);
    tileMesh->SetTriangles(_indices_Buffer);
    _tileMeshes[t] = tileMesh;
    collider->SetSharedMesh(std::move(tileMesh));
  }
}

void GroundColliderTiles::DestroyAddedColliders() {
  for (size_t t = 1; t < _colliders.size(); ++t)
    if (_colliders[t]) World::Current().Destroy(_colliders[t]->gameObject());
  // Dropping the handles and meshes makes the next Assign create new children and upload again,
  // instead of reusing what was just destroyed.
  _colliders.assign(_colliders.size(), Handle<MeshCollider>());
  _tileMeshes.assign(_tileMeshes.size(), nullptr);
  MarkAllChanged();
}
