#pragma once
// A block of diggable ground: a box (the unit cube under the object's transform) whose front
// face (local z = -0.5) is a grid of points and triangles that presses carve. The block owns
// its CustomMeshData and re-emits a face mesh and a wall mesh to its renderers and colliders.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "ground/CustomMeshData.h"
#include "ground/GroundColliderTiles.h"

class MeshCollider;

enum class InitializeStatus : int32_t {
  NotInitialized = 0,
  Initializing = 1,
  AlreadyInitialized = 2,
};

class Ground : public Component {
 public:
  static void Reflect(TypeBuilder<Ground>& t);
  // Collider tiles: grid cells per face tile and per wall tile, each way. On a finger dragged
  // over a 20 x 10 block, 3 to 6 cells cost about the same; 6 keeps the tile objects few.
  static constexpr int kFaceTileCells = 6;
  static constexpr int kWallTileCells = 6;
  // The most grid cells one block may have (our largest is about 1,700); a block whose grid
  // would be bigger is refused, since its points and triangles would need absurd memory.
  static constexpr double kMaxGridCells = 262144;
  // What the blocks of one file may need together: grid cells, and the triangles their face
  // and wall meshes start with (the physics builds a tree over each collider's). Our largest
  // level needs about 3,200 cells and 7,600 triangles.
  static constexpr double kMaxFileGridCells = 65536;
  static constexpr double kMaxFileTriangles = 262144;
  // "" when a block of this world scale gets a grid within kMaxGridCells, else why not.
  static std::string GridSizeProblem(Vector3 lossyScale);
  // The grid cells a block of this world scale gets; 0 when it gets no grid (flat or broken).
  static double GridCells(Vector3 lossyScale);
  // The face and wall triangles a block of this world scale starts with.
  static double StartTriangles(Vector3 lossyScale);

  Handle<MeshFilter> faceMeshFilter;
  Handle<MeshCollider> faceMeshCollider;
  Handle<MeshFilter> borderMeshFilter;
  Handle<MeshCollider> borderMeshCollider;
  std::unique_ptr<CustomMeshData> customMeshData;  // owned; replaced by every Initialize()

  ::InitializeStatus InitializeStatus() const { return _initializeStatus; }
  // The face mesh shown by faceMeshFilter, or null without one.
  MeshPtr CurrentMesh() const;
  // The colliders the face and the walls are split over (see kFaceTileCells); null before the grid.
  const GroundColliderTiles* faceColliderTiles() const { return _faceTiles.get(); }
  const GroundColliderTiles* borderColliderTiles() const { return _borderTiles.get(); }

  // Builds the grid from scratch; earlier holes are lost.
  void Initialize();
  // Emits the face and wall meshes to the renderers and colliders.
  void Rebuild();
  // Carves a hole now; appends one world position per removed triangle to outPositionList.
  void PressNow(const Vector3& globalPos, float radius, std::vector<Vector3>* outPositionList = nullptr);
  // What a press would remove and move, without carving.
  void GetPressData(const Vector3& globalPos, float radius, std::vector<CustomTriangleData*>& trianglesToDisable,
                    std::vector<CustomPointData*>& pointsToMove);

  void Awake() override;

  // While a batch is open, Rebuild() only marks the block; each marked block emits once when
  // the outermost batch closes. Every press still leaves the model exactly as an immediate
  // emission would (the purge only drops records no later press can reach), so a frame of many
  // growing digs builds each block's meshes once instead of once per dig. CurrentMesh() shows
  // the previous meshes until then.
  class RebuildBatch {
   public:
    RebuildBatch();
    ~RebuildBatch();
    RebuildBatch(const RebuildBatch&) = delete;
    RebuildBatch& operator=(const RebuildBatch&) = delete;
  };

 private:
  // Emits now.
  void RebuildNow();

  // The grid construction; ends with Rebuild().
  void Trasformate();
  // No face, no walls, no colliders: what a block without a usable grid keeps.
  void DropGrid();
  // Fills the two scratch lists with the press's triangles to remove and points to move.
  void PrepareDataForPress(const Vector3& globalPos, float radius);

  ::InitializeStatus _initializeStatus = ::InitializeStatus::NotInitialized;
  std::vector<CustomTriangleData*> _trianglesToDisable_Buffer;  // records owned by customMeshData
  std::vector<CustomPointData*> _pointsToMove_Buffer;           // records owned by customMeshData
  bool _rebuildPending = false;  // marked inside an open RebuildBatch
  std::unique_ptr<GroundColliderTiles> _faceTiles;    // owned; null until the grid is built
  std::unique_ptr<GroundColliderTiles> _borderTiles;  // owned; null until the grid is built
};
