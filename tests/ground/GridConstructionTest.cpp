// The grid a block builds from its size: counts, positions, order, winding and triangle lists.
#include <gtest/gtest.h>

#include <cmath>

#include "DigSceneKit.h"
#include "GroundTestKit.h"
#include "engine/Log.h"
#include "engine/SceneFile.h"
#include "ground/Registration.h"

using namespace groundtest;

namespace {

// One size to try: `scale` is the block's world scale, `nx` and `ny` the cells expected along x
// and y. The counts follow from a cell being at most 0.35 wide, rounded up: 1 / 0.35 = 2.86 gives
// 3 cells, 0.36 gives 2, 20 gives 58. The z scale plays no part, which the 1 x 1 x 7 row checks.
struct GridCase {
  Vector3 scale;
  int nx, ny;
};
// GoogleTest finds this by argument-dependent lookup to describe a failing case, so it must stay
// in the namespace of GridCase.
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << "scale " << c.scale.x << " x " << c.scale.y << " x " << c.scale.z << " -> " << c.nx << " x " << c.ny << " cells";
}

class GridSize : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridSize, CellsPointsTrianglesAndBorderFollowTheWorldSize) {
  World world;
  const GridCase& c = GetParam();
  Block b = MakeBlock(c.scale);
  const CustomMeshData& mesh = b.mesh();
  EXPECT_EQ(b.ground->InitializeStatus(), InitializeStatus::AlreadyInitialized);
  EXPECT_EQ(mesh.Points.size(), size_t((c.nx + 1) * (c.ny + 1)));
  EXPECT_EQ(mesh.Triangles.size(), size_t(2 * c.nx * c.ny));
  int border = 0;
  for (auto* p : mesh.Points) border += p->IsBorderPoint;
  // A grid one cell wide has no interior, so all its points are on the border. Otherwise the
  // border is all points less the inner ones, (nx + 1)(ny + 1) - (nx - 1)(ny - 1) = 2(nx + ny):
  // for 3 x 3 cells, 16 - 4 = 12.
  int expectedBorder = (c.nx == 1 || c.ny == 1) ? (c.nx + 1) * (c.ny + 1) : 2 * (c.nx + c.ny);
  EXPECT_EQ(border, expectedBorder);
  ExpectConsistent(mesh);
  // The reader's budget counts what the block really starts with.
  EXPECT_EQ(Ground::GridCells(c.scale), c.nx * c.ny);
  // Face and walls both count: a 1 x 1 block starts with 18 + 32 = 50 triangles. If the emission
  // of either changes, StartTriangles must change with it.
  EXPECT_EQ(Ground::StartTriangles(c.scale), b.ground->CurrentMesh()->triangleCount() + b.borderMesh()->triangleCount());
}

INSTANTIATE_TEST_SUITE_P(Ground, GridSize,
                         ::testing::Values(GridCase{{1, 1, 1}, 3, 3}, GridCase{{1, 1, 7}, 3, 3},
                                           GridCase{{0.35f, 0.35f, 1}, 1, 1}, GridCase{{0.7f, 1.05f, 1}, 2, 3},
                                           GridCase{{3.5f, 0.36f, 1}, 10, 2}, GridCase{{1, 0.7f, 1}, 3, 2},
                                           GridCase{{7, 3.5f, 1}, 20, 10}, GridCase{{20, 10, 1}, 58, 29},
                                           GridCase{{0.1f, 2, 1}, 1, 6}, GridCase{{2, 0.3f, 1}, 6, 1}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                           // Test names must be unique, and two rows are both 3 x 3 cells; the
                           // index tells them apart as Cells3x3_0 and Cells3x3_1.
                           return "Cells" + std::to_string(info.param.nx) + "x" + std::to_string(info.param.ny) +
                                  "_" + std::to_string(info.index);
                         });

TEST(GridConstruction, OneByOnePositionsUVsAndNormals) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  // Three cells over a local width of 1 put the points 1/3 apart, starting at -0.5.
  const float expected[] = {-0.5f, -1.0f / 6, 1.0f / 6, 0.5f};
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j <= 3; ++j) {
      CustomPointData* p = b.P(i, j, 3);
      EXPECT_NEAR(p->LocalPosition.x, expected[i], 1e-6f);
      EXPECT_NEAR(p->LocalPosition.y, expected[j], 1e-6f);
      EXPECT_EQ(p->LocalPosition.z, -0.5f);
      EXPECT_EQ(p->Normal, Vector3(0, 0, -1));
      EXPECT_EQ(p->FromMesh, &b.mesh());
      EXPECT_EQ(p->IsBorderPoint, i == 0 || i == 3 || j == 0 || j == 3);
    }
  }
  EXPECT_EQ(b.mesh().Points.front()->UV, Vector2(0, 0));
  EXPECT_EQ(b.mesh().Points.back()->UV, Vector2(1, 1));
  // This corner pins the axes: with u and v swapped, the two corners above would still pass.
  EXPECT_EQ(b.P(3, 0, 3)->UV, Vector2(1, 0));
}

TEST(GridConstruction, NonUniformCellsAndWorldPositionsFollowTheTransform) {
  World world;
  Quaternion rotation = Math::Euler(0, 30, 0);
  Block b = MakeBlock({1, 0.7f, 2}, {4, 1, -2}, rotation);
  // Local positions span one unit whatever the scale, so the spacing is 1 / cells: 1/3 for the
  // three cells along x, 1/2 for the two that a height of 0.7 gets.
  EXPECT_NEAR(b.P(1, 0, 2)->LocalPosition.x - b.P(0, 0, 2)->LocalPosition.x, 1.0f / 3, 1e-6f);
  EXPECT_NEAR(b.P(0, 1, 2)->LocalPosition.y - b.P(0, 0, 2)->LocalPosition.y, 0.5f, 1e-6f);
  for (CustomPointData* p : b.mesh().Points) {
    // Inside the loop this vector hides the World of the same name.
    Vector3 world = b.object->transform().TransformPoint(p->LocalPosition);
    EXPECT_NEAR(Math::Distance(world, p->GlobalPosition), 0.0f, 1e-5f);
  }
}

TEST(GridConstruction, TrianglesComeInCellOrderAndRunClockwise) {
  World world;
  Block b = MakeBlock({1, 0.7f, 1});  // 3 x 2 cells
  const int nx = 3, ny = 2;
  const CustomMeshData& mesh = b.mesh();
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      // Cells run up a column before moving to the next, two triangles each: in this 3 x 2 grid,
      // cell (1, 0) owns entries 4 and 5. Both triangles share the diagonal from (i, j) to (i + 1,
      // j + 1); the first lies above it, the second below.
      CustomTriangleData* a = mesh.Triangles[size_t(2 * (i * ny + j))];
      CustomTriangleData* bt = mesh.Triangles[size_t(2 * (i * ny + j) + 1)];
      EXPECT_EQ(a->Point1, b.P(i, j, ny));
      EXPECT_EQ(a->Point2, b.P(i, j + 1, ny));
      EXPECT_EQ(a->Point3, b.P(i + 1, j + 1, ny));
      EXPECT_EQ(bt->Point1, b.P(i, j, ny));
      EXPECT_EQ(bt->Point2, b.P(i + 1, j + 1, ny));
      EXPECT_EQ(bt->Point3, b.P(i + 1, j, ny));
      for (CustomTriangleData* t : {a, bt}) {
        EXPECT_TRUE(t->IsActive);
        EXPECT_EQ(t->FromMesh, &mesh);
        Vector3 n = FaceNormal(t->Point1->LocalPosition, t->Point2->LocalPosition, t->Point3->LocalPosition);
        // Clockwise as seen from -z gives a normal towards -z, the side the face is looked at
        // from.
        EXPECT_LT(n.z, 0.0f);
      }
    }
  }
}

TEST(GridConstruction, AnInteriorPointListsItsSixTrianglesInAttachOrder) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  const int ny = 3;
  auto tri = [&](int i, int j, int which) { return b.mesh().Triangles[size_t(2 * (i * ny + j) + which)]; };
  CustomPointData* p = b.P(1, 2, ny);
  // Attach order is the order of the mesh's triangle list: with ny = 3 these are entries 2, 3, 5,
  // 8, 10 and 11. Cells (0, 1) and (1, 2) give both triangles because their diagonal ends at this
  // point; the other two cells give one each.
  std::vector<CustomTriangleData*> expected = {tri(0, 1, 0), tri(0, 1, 1), tri(0, 2, 1),
                                               tri(1, 1, 0), tri(1, 2, 0), tri(1, 2, 1)};
  ASSERT_EQ(p->Triangles.size(), 6u);
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(p->Triangles[k], expected[k]) << "entry " << k;
  // A corner of the grid is only in the cells it touches.
  EXPECT_EQ(b.P(0, 0, ny)->Triangles.size(), 2u);
  // Both corners touch a single cell, but (0, 0) is on its diagonal and so in both triangles,
  // while (3, 0) is off it and in one.
  EXPECT_EQ(b.P(3, 0, ny)->Triangles.size(), 1u);
}

TEST(GridConstruction, InitializeRestoresACarvedBlock) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  // Held only to compare addresses, since Initialize puts new mesh data in place of the old.
  CustomMeshData* before = b.ground->customMeshData.get();
  b.ground->PressNow(Vector3(0, 0, -0.5f), 0.45f);
  // Without this check the test would also pass if the press had carved nothing.
  ASSERT_LT(b.ground->CurrentMesh()->triangleCount(), 18);
  b.ground->Initialize();
  EXPECT_NE(b.ground->customMeshData.get(), before);
  EXPECT_EQ(b.mesh().Points.size(), 16u);
  EXPECT_EQ(b.mesh().Triangles.size(), 18u);
  EXPECT_EQ(b.ground->CurrentMesh()->triangleCount(), 18);
  EXPECT_EQ(b.borderMesh()->triangleCount(), 32);
  EXPECT_EQ(b.ground->InitializeStatus(), InitializeStatus::AlreadyInitialized);
}

TEST(GridConstruction, AnInactiveBlockBuildsItsGridAtItsFirstPress) {
  World world;
  Block b = MakeBlock({1, 1, 1}, Vector3(0.0f), Math::Identity, /*active=*/false);
  EXPECT_EQ(b.ground->InitializeStatus(), InitializeStatus::NotInitialized);
  EXPECT_EQ(b.ground->customMeshData, nullptr);
  std::vector<Vector3> removed;
  // The press must build the grid before it carves. The middle cell's corners are 0.236 from the
  // centre, within the 0.3 radius, and the next nearest points are 0.527 away, so just that cell's
  // two triangles go and 18 become 16.
  b.ground->PressNow(Vector3(0, 0, -0.5f), 0.3f, &removed);
  EXPECT_EQ(b.ground->InitializeStatus(), InitializeStatus::AlreadyInitialized);
  EXPECT_EQ(removed.size(), 2u);
  EXPECT_EQ(b.mesh().Triangles.size(), 16u);
}

// A scene may give a block a flat or mirrored size; the block must not take the game down.
TEST(GridConstruction, ASizeWithoutCellsLogsOneErrorAndLeavesAnEmptyUndiggableBlock) {
  // Zero, negative and NaN sizes give no cell count at all; the last two hold more 0.35 cells than
  // an int can count.
  for (Vector3 scale : {Vector3(0, 1, 1), Vector3(1, 0, 1), Vector3(-1, 1, 1), Vector3(2, -0.5f, 1),
                        Vector3(std::nanf(""), 1, 1), Vector3(1e6f, 1e6f, 1), Vector3(3e38f, 1, 1)}) {
    World world;
    LogCapture log;
    Block b = MakeBlock(scale);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << scale.x << " x " << scale.y;
    // The status reads as initialized even though the grid is empty, so it does not tell whether a
    // block can be dug.
    EXPECT_EQ(b.ground->InitializeStatus(), InitializeStatus::AlreadyInitialized);
    EXPECT_TRUE(b.mesh().Points.empty());
    // The meshes exist but are empty, so code that reads them needs no null check for such a
    // block.
    EXPECT_EQ(b.ground->CurrentMesh()->triangleCount(), 0);
    EXPECT_EQ(b.borderMesh()->triangleCount(), 0);
    std::vector<Vector3> removed;
    b.ground->PressNow(Vector3(0, 0, -0.5f), 5.0f, &removed);
    EXPECT_TRUE(removed.empty());
  }
  // A built block, its colliders in several tiles, rescaled to nothing and built again: its
  // colliders must not keep the old ground.
  World world;
  Block b = MakeSolidBlock({9, 5, 1});
  b.object->transform().SetLocalScale({0, 5, 1});
  // Capturing starts after the first build, so the one error counted below comes from the rebuild.
  LogCapture log;
  b.ground->Initialize();
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Ground on \"Ground\": world scale 0 x 5")) << "names the block and its size";
  EXPECT_EQ(b.ground->CurrentMesh()->triangleCount(), 0);
  // The colliders must hold the new empty meshes themselves; one still holding the old mesh would
  // leave ground that can be touched but not seen.
  EXPECT_EQ(b.ground->faceMeshCollider->sharedMesh(), b.ground->CurrentMesh());
  EXPECT_EQ(b.ground->borderMeshCollider->sharedMesh(), b.borderMesh());
  // The children are counted only after a frame has run.
  world.Frame(1 / 60.0f);
  EXPECT_EQ(b.object->transform().childCount(), 1) << "the extra tile objects are gone; the border child stays";
}

// A block whose grid would need absurd memory is refused by the reader, at its world size (here
// 20 times a parent's 20), naming the file, the object and the limit.
TEST(GridConstruction, ASceneFileWithABlockTooBigForTheGridLimitIsRefusedWithOneLine) {
  RegisterGroundComponents();
  SceneReadResult read = SceneReader::ReadText(R"({"objects": [{"name": "Parent", "transform": {"scale": [20, 20, 1]},
      "children": [{"name": "Huge", "transform": {"scale": [20, 20, 1]}, "components": [{"type": "Ground"}]}]}]})",
                                               "huge.json");
  // The scales multiply down the hierarchy: 20 x 20 = 400, and 400 / 0.35 rounds up to 1143 cells
  // a side, 1143 x 1143 = 1306449 in all, which prints with six digits as 1.30645e+06.
  EXPECT_EQ(read.error,
            "huge.json: object \"Parent/Huge\": component \"Ground\": ground block of world scale 400 x 400 would need "
            "1.30645e+06 grid cells, more than the 262144 allowed");
  EXPECT_TRUE(read.roots.empty());
}

// Blocks each within the block limit still add up: twenty of them near it took over 4 GB.
// One file's blocks keep within a budget of grid cells and of the triangles they start with
// (a one-cell strip brings walls on every edge: seven times the triangles of its cells).
TEST(GridConstruction, TheBlocksOfOneFileKeepWithinItsCellAndTriangleBudgets) {
  RegisterGroundComponents();
  // Writes a scene of `count` equal blocks, G0 onwards, under one parent named Blocks whose scale
  // multiplies theirs.
  auto blocks = [](int count, const char* scale, const char* parent = "[1, 1, 1]") {
    std::string objects;
    for (int i = 0; i < count; ++i)
      objects += std::string(i ? ", " : "") + R"({"name": "G)" + std::to_string(i) + R"(", "transform": {"scale": )" +
                 scale + R"(}, "components": [{"type": "Ground"}]})";
    return std::string(R"({"objects": [{"name": "Blocks", "transform": {"scale": )") + parent + R"(}, "children": [)" +
           objects + "]}]}";
  };
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // "" when the file reads
  };
  // The error names the block that takes the running total over. A side of 45 is 129 cells, so a
  // block has 16641: three make 49923, the fourth 66564. Doubling the width gives 258 x 129 =
  // 33282, so two are enough. A side of 179 is 512 cells, exactly the block limit of 262144, yet
  // the first already exceeds the file's budget. A strip cell has 2 face triangles and 6 walls of
  // 2, so 14: 20000 cells make 280000, while the 17143 of the shorter strip make 240002.
  const Case cases[] = {
      {"twenty blocks just under the block limit", blocks(20, "[179, 179, 1]"),
       "level.json: object \"Blocks/G0\": component \"Ground\": with this one the file's ground grid cells come to "
       "262144, more than the 65536 one file may have"},
      {"blocks that pass the cell budget together", blocks(4, "[45, 45, 1]"),
       "level.json: object \"Blocks/G3\": component \"Ground\": with this one the file's ground grid cells come to "
       "66564, more than the 65536 one file may have"},
      {"the parent's scale counts", blocks(2, "[45, 45, 1]", "[2, 1, 1]"),
       "level.json: object \"Blocks/G1\": component \"Ground\": with this one the file's ground grid cells come to "
       "66564, more than the 65536 one file may have"},
      {"a one-cell strip", blocks(1, "[0.3, 7000, 1]"),
       "level.json: object \"Blocks/G0\": component \"Ground\": with this one the file's ground triangles come to "
       "280000, more than the 262144 one file may have"},
      {"blocks within both", blocks(3, "[45, 28, 1]"), ""},
      {"a strip within both", blocks(1, "[0.3, 6000, 1]"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneReadResult read = SceneReader::ReadText(c.text, "level.json");
    EXPECT_EQ(read.error, c.error);
    // A refusal is for the whole file: blocks read before the one over budget are not handed back
    // either.
    EXPECT_EQ(read.roots.empty(), !c.error.empty());
  }
}

TEST(CompareLogic, EqualDistancesCountAsGreater) {
  struct Case {
    float a, b;
    int expected;
  };
  // The result is never 0, and equal distances give 1 whichever comes first, so only a test for
  // below zero means strictly nearer.
  for (Case c : {Case{1, 2, -1}, Case{2, 1, 1}, Case{1.5f, 1.5f, 1}, Case{-1, -1, 1}}) {
    CustomPointData pa, pb;
    pa.Distance_Buffer = c.a;
    pb.Distance_Buffer = c.b;
    EXPECT_EQ(CustomPointData::CompareLogic(pa, pb), c.expected) << c.a << " vs " << c.b;
    CustomPointData corners[6];
    for (auto& p : corners) p.Distance_Buffer = 9;
    // A triangle's distance is that of its nearest corner. The values sit in the second corner of
    // one triangle and the third of the other, with 9 elsewhere, so reading just the first corner
    // would fail.
    corners[1].Distance_Buffer = c.a;
    corners[5].Distance_Buffer = c.b;
    CustomTriangleData ta{true, &corners[0], &corners[1], &corners[2]};
    CustomTriangleData tb{true, &corners[3], &corners[4], &corners[5]};
    EXPECT_EQ(ta.Distance_Buffer(), c.a);
    EXPECT_EQ(CustomTriangleData::CompareLogic(ta, tb), c.expected);
  }
}

}  // namespace
