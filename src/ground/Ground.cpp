#include "ground/Ground.h"

#include <cmath>
#include <sstream>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/MeshCollider.h"
#include "ground/TapHallManager.h"

void Ground::Reflect(TypeBuilder<Ground>& t) {
  t.Field("faceMeshFilter", &Ground::faceMeshFilter)
      .Field("faceMeshCollider", &Ground::faceMeshCollider)
      .Field("borderMeshFilter", &Ground::borderMeshFilter)
      .Field("borderMeshCollider", &Ground::borderMeshCollider)
      .Check([](const Ground& g) { return GridSizeProblem(g.transform().lossyScale()); })
      .Budget("ground grid cells", kMaxFileGridCells, [](const Ground& g) { return GridCells(g.transform().lossyScale()); })
      .Budget("ground triangles", kMaxFileTriangles,
              [](const Ground& g) { return StartTriangles(g.transform().lossyScale()); });
}

namespace {
// The grid of a block of this world scale: cells each way, as Trasformate makes them; false
// when it gets none.
bool GridOf(Vector3 scale, double& nx, double& ny) {
  nx = std::ceil(scale.x / TapHallManager::GRID_SIZE);
  ny = std::ceil(scale.y / TapHallManager::GRID_SIZE);
  return nx >= 1.0 && ny >= 1.0 && std::isfinite(nx) && std::isfinite(ny);
}
}  // namespace

double Ground::GridCells(Vector3 scale) {
  double nx, ny;
  return GridOf(scale, nx, ny) ? nx * ny : 0.0;
}

double Ground::StartTriangles(Vector3 scale) {
  double nx, ny;
  if (!GridOf(scale, nx, ny)) return 0.0;
  // A wall quad goes on every edge of a face triangle whose two ends are rim points, once per
  // triangle holding the edge. The outer rows and columns give one each; inner rows (columns)
  // only when the block is one cell wide (tall), where both ends of each edge lie on the rim.
  // The diagonals of the two corner cells that touch both sides qualify, of every cell in a
  // one-cell strip, and each diagonal is in both of its cell's triangles.
  double rows = 2 * nx + (nx == 1 ? 2 * (ny - 1) : 0);
  double columns = 2 * ny + (ny == 1 ? 2 * (nx - 1) : 0);
  double diagonals = 2 * (nx == 1 ? ny : ny == 1 ? nx : 2);
  return 2 * nx * ny + 2 * (rows + columns + diagonals);
}

std::string Ground::GridSizeProblem(Vector3 scale) {
  // Each side is rounded up by itself, so 2.5 grid sizes need 3 cells. The product is a double, so
  // a huge scale cannot overflow an integer before the limit is tested.
  double cells = std::ceil(double(scale.x) / TapHallManager::GRID_SIZE) * std::ceil(double(scale.y) / TapHallManager::GRID_SIZE);
  if (!(cells > kMaxGridCells)) return "";  // (a flat or broken size has no grid at all)
  std::ostringstream line;
  line << "ground block of world scale " << scale.x << " x " << scale.y << " would need " << cells
       << " grid cells, more than the " << static_cast<long>(kMaxGridCells) << " allowed";
  return line.str();
}

MeshPtr Ground::CurrentMesh() const { return faceMeshFilter ? faceMeshFilter->mesh() : nullptr; }

void Ground::Awake() { Initialize(); }

void Ground::Initialize() {
  _initializeStatus = ::InitializeStatus::Initializing;
  Trasformate();
  _initializeStatus = ::InitializeStatus::AlreadyInitialized;
}

void Ground::DropGrid() {
  // The tile objects are asked to destroy the colliders they added before they go themselves. The
  // model is empty by now, so the rebuild below hands over empty meshes.
  if (_faceTiles) _faceTiles->DestroyAddedColliders();
  if (_borderTiles) _borderTiles->DestroyAddedColliders();
  _faceTiles.reset();
  _borderTiles.reset();
  Rebuild();
}

void Ground::Trasformate() {
  // Replacing the model destroys the records of the old one, so triangle and point pointers taken
  // from an earlier GetPressData are invalid after this.
  customMeshData = std::make_unique<CustomMeshData>();
  CustomMeshData& mesh = *customMeshData;
  mesh.GroundRef = this;
  mesh.RefreshTransform();

  Vector3 scale = transform().lossyScale();
  float cellsX = std::ceil(scale.x / TapHallManager::GRID_SIZE);
  float cellsY = std::ceil(scale.y / TapHallManager::GRID_SIZE);
  // The negated comparison also catches NaN, and the finite tests catch infinity, before either
  // value is cast to int.
  if (!(cellsX >= 1.0f && cellsY >= 1.0f) || !std::isfinite(cellsX) || !std::isfinite(cellsY)) {
    // A flat, mirrored or broken size has no cells: the block keeps an empty face and no walls.
    std::ostringstream line;
    line << "Ground on \"" << name() << "\": world scale " << scale.x << " x " << scale.y
         << " is not positive on x and y; the block has no diggable face";
    Debug::LogError(line.str());
    DropGrid();
    return;
  }
  if (std::string problem = GridSizeProblem(scale); !problem.empty()) {
    Debug::LogError("Ground on \"" + name() + "\": " + problem + "; the block has no diggable face");
    DropGrid();
    return;
  }
  int nx = static_cast<int>(cellsX);
  int ny = static_cast<int>(cellsY);
  // Tiles of the same layout are kept with their colliders when the block is built again;
  // otherwise the old colliders go before the new tiles replace them.
  if (!_faceTiles || !_faceTiles->SameLayout(nx, ny)) {
    if (_faceTiles) _faceTiles->DestroyAddedColliders();
    if (_borderTiles) _borderTiles->DestroyAddedColliders();
    _faceTiles = std::make_unique<GroundColliderTiles>(nx, ny, kFaceTileCells, kFaceTileCells);
    _borderTiles = std::make_unique<GroundColliderTiles>(nx, ny, kWallTileCells, kWallTileCells);
  }
  _faceTiles->MarkAllChanged();
  _borderTiles->MarkAllChanged();
  float stepX = 1.0f / static_cast<float>(nx);
  float stepY = 1.0f / static_cast<float>(ny);

  mesh.Points.reserve(static_cast<size_t>((nx + 1) * (ny + 1)));
  for (int i = 0; i <= nx; ++i) {
    for (int j = 0; j <= ny; ++j) {
      CustomPointData* p = mesh.CreatePoint();
      p->IsBorderPoint = i == 0 || i == nx || j == 0 || j == ny;
      // The face is a unit square centred on the origin, sized by the block's scale: with nx = 4
      // the step is 0.25 and x runs from -0.5 to 0.5.
      p->LocalPosition = Vector3(static_cast<float>(i) * stepX - 0.5f, static_cast<float>(j) * stepY - 0.5f, -0.5f);
      p->GlobalPosition = mesh.LocalToWorld(p->LocalPosition);
      p->UV = Vector2(static_cast<float>(i) * stepX, static_cast<float>(j) * stepY);
      p->Normal = Vector3(0.0f, 0.0f, -1.0f);
      mesh.Points.push_back(p);
    }
  }

  // p(i, j) sits at i * (ny + 1) + j; both triangles of a cell run clockwise seen from the front.
  auto at = [&](int i, int j) { return mesh.Points[static_cast<size_t>(i * (ny + 1) + j)]; };
  mesh.Triangles.reserve(static_cast<size_t>(2 * nx * ny));
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      // With ny = 3, cell (1, 2) gets number 5.
      int32_t cell = i * ny + j;
      // The diagonal runs the same way in each cell. An inner point therefore touches two
      // triangles in each of two cells and one in each of two others, which makes the six its list
      // has room for.
      mesh.CreateTriangle(at(i, j), at(i, j + 1), at(i + 1, j + 1))->GridCell = cell;
      mesh.CreateTriangle(at(i, j), at(i + 1, j + 1), at(i + 1, j))->GridCell = cell;
    }
  }
  Rebuild();
}

namespace {
// The open rebuild batches of one World and the grounds waiting for the outermost to close.
struct RebuildBatches {
  int depth = 0;
  std::vector<Handle<Ground>> pending;
};
RebuildBatches& Batches() { return WorldContext<RebuildBatches>(); }
}  // namespace

Ground::RebuildBatch::RebuildBatch() { ++Batches().depth; }

Ground::RebuildBatch::~RebuildBatch() {
  RebuildBatches& batches = Batches();
  if (--batches.depth > 0) return;
  auto pending = std::move(batches.pending);
  batches.pending.clear();
  for (const Handle<Ground>& ground : pending) {
    if (!ground || !ground->_rebuildPending) continue;
    ground->_rebuildPending = false;
    ground->RebuildNow();
  }
}

void Ground::Rebuild() {
  if (RebuildBatches& batches = Batches(); batches.depth > 0) {
    if (!_rebuildPending) {
      _rebuildPending = true;
      batches.pending.emplace_back(this);
    }
    return;
  }
  RebuildNow();
}

void Ground::RebuildNow() {
  _rebuildPending = false;
  if (!customMeshData) return;
  auto faceMesh = std::make_shared<Mesh>();
  auto borderMesh = std::make_shared<Mesh>();
  faceMesh->name = "GroundFace";
  borderMesh->name = "GroundBorder";
  customMeshData->SetDataToMesh(*faceMesh, *borderMesh);
  // The colliders bake their changed tiles at the next physics step, at most once per step.
  if (faceMeshFilter) faceMeshFilter->SetMesh(faceMesh);
  // A block without tiles (no cells) hands its empty meshes over whole.
  if (faceMeshCollider && _faceTiles) _faceTiles->Assign(faceMesh, customMeshData->Triangles, *faceMeshCollider);
  else if (faceMeshCollider) faceMeshCollider->SetSharedMesh(faceMesh);
  if (borderMeshFilter) borderMeshFilter->SetMesh(borderMesh);
  if (borderMeshCollider && _borderTiles)
    _borderTiles->Assign(borderMesh, customMeshData->BorderTriangles, *borderMeshCollider);
  else if (borderMeshCollider) borderMeshCollider->SetSharedMesh(borderMesh);
}

void Ground::PrepareDataForPress(const Vector3& globalPos, float radius) {
  // A fresh grid has clean scratch fields; resetting them again changes nothing.
  if (_initializeStatus == ::InitializeStatus::NotInitialized) Initialize();
  CustomMeshData& mesh = *customMeshData;
  mesh.RefreshTransform();
  // This refers to the mesh's own scratch list, so no other point query may run on the mesh while
  // it is in use.
  const std::vector<CustomPointData*>& chosen = mesh.ResetAndGetChosenPoints(globalPos, radius);
  // Whatever can change - removed triangles, moved corners, new border points and so the walls -
  // belongs to the chosen points' triangles: only their collider tiles need new meshes.
  if (_faceTiles)
    for (CustomPointData* c : chosen)
      for (CustomTriangleData* t : c->Triangles) {
        // Both tile sets are created and dropped together, so the one null test above covers the
        // wall tiles too.
        _faceTiles->MarkCellChanged(t->GridCell);
        _borderTiles->MarkCellChanged(t->GridCell);
      }

  // Stamps stand for the membership tests on the two lists: a record is listed in this press
  // exactly when it carries this press's stamp.
  uint32_t stamp = mesh.NextPressStamp();
  _trianglesToDisable_Buffer.clear();
  _pointsToMove_Buffer.clear();
  for (CustomPointData* c : chosen) {
    bool moves = false;
    for (CustomTriangleData* t : c->Triangles) {
      // A triangle with three chosen corners is met three times in this loop; the stamp lets only
      // the first meeting list it.
      if (!t->IsActive || t->DisableListStamp_Buffer == stamp) continue;
      if (t->IsChosenNow()) {
        t->DisableListStamp_Buffer = stamp;
        _trianglesToDisable_Buffer.push_back(t);
      } else {
        // This triangle stays but has a corner inside the sphere, so the corner must move out to
        // the surface. A point whose active triangles are all being removed is not moved.
        moves = true;
      }
    }
    if (moves && c->MoveListStamp_Buffer != stamp) {
      c->MoveListStamp_Buffer = stamp;
      _pointsToMove_Buffer.push_back(c);
      // Only the target is stored here; the point keeps its old position until ApplyNewPosition.
      c->CalculateNewPositionAfterMove(globalPos, radius);
    }
  }
}

void Ground::PressNow(const Vector3& globalPos, float radius, std::vector<Vector3>* outPositionList) {
  PrepareDataForPress(globalPos, radius);
  // Removal comes before the moves, so the reported centres are those of the triangles as they
  // stood before the press.
  for (CustomTriangleData* t : _trianglesToDisable_Buffer) {
    t->IsActive = false;
    if (outPositionList)
      outPositionList->push_back((t->Point1->GlobalPosition + t->Point2->GlobalPosition + t->Point3->GlobalPosition) / 3.0f);
  }
  for (CustomPointData* p : _pointsToMove_Buffer) p->ApplyNewPosition();
  // A press that removes and moves nothing leaves the current meshes in place.
  if (!_trianglesToDisable_Buffer.empty() || !_pointsToMove_Buffer.empty()) Rebuild();
}

void Ground::GetPressData(const Vector3& globalPos, float radius, std::vector<CustomTriangleData*>& trianglesToDisable,
                          std::vector<CustomPointData*>& pointsToMove) {
  PrepareDataForPress(globalPos, radius);
  // The caller gets copies because the next press refills the internal lists. Nothing is removed,
  // moved or rebuilt here, but the chosen points already carry their border flag.
  trianglesToDisable = _trianglesToDisable_Buffer;
  pointsToMove = _pointsToMove_Buffer;
}
