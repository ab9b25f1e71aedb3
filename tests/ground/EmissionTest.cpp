// The face and wall meshes a block emits: vertex sharing and order, walls, their orientation.
#include <gtest/gtest.h>

#include "GroundTestKit.h"

using namespace groundtest;

namespace {

// The wall quads of a border mesh: quad q owns vertices 6q .. 6q + 5 = A, B, C, B, D, C.
struct Wall {
  Vector3 a, c;      // the face edge, in the edge's direction
  Vector3 normal;    // geometric normal of the first triangle
  Vector3 normal2;   // and of the second
};
std::vector<Wall> WallsOf(const Mesh& m) {
  std::vector<Wall> walls;
  const auto& v = m.vertices();
  for (size_t q = 0; q + 5 < v.size(); q += 6)
    walls.push_back({v[q], v[q + 2], FaceNormal(v[q], v[q + 1], v[q + 2]), FaceNormal(v[q + 3], v[q + 4], v[q + 5])});
  return walls;
}

TEST(Emission, FreshFaceSharesOneVertexPerPointInFirstUseOrder) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  const Mesh& face = *b.ground->CurrentMesh();
  EXPECT_EQ(face.vertexCount(), 16);
  EXPECT_EQ(face.triangleCount(), 18);
  std::vector<uint32_t> firstSix(face.triangles().begin(), face.triangles().begin() + 6);
  EXPECT_EQ(firstSix, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(face.vertices()[0], b.P(0, 0, 3)->LocalPosition);
  EXPECT_EQ(face.vertices()[1], b.P(0, 1, 3)->LocalPosition);
  EXPECT_EQ(face.vertices()[2], b.P(1, 1, 3)->LocalPosition);
  EXPECT_EQ(face.vertices()[3], b.P(1, 0, 3)->LocalPosition);
  ASSERT_EQ(face.normals().size(), 16u);
  ASSERT_EQ(face.uv().size(), 16u);
  for (CustomPointData* p : b.mesh().Points) {
    ASSERT_GE(p->FirstIndexInMesh_Buffer, 0);
    size_t k = size_t(p->FirstIndexInMesh_Buffer);
    EXPECT_EQ(face.vertices()[k], p->LocalPosition);
    EXPECT_EQ(face.normals()[k], Vector3(0, 0, -1));
    EXPECT_EQ(face.uv()[k], p->UV);
  }
}

TEST(Emission, FreshOneByOneWallsAreTheOuterSidesAndTwoDiagonals) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  const Mesh& border = *b.borderMesh();
  EXPECT_EQ(b.mesh().BorderPoints.size(), 64u);
  EXPECT_EQ(b.mesh().BorderTriangles.size(), 32u);
  EXPECT_EQ(border.triangleCount(), 32);
  EXPECT_EQ(border.vertexCount(), 96);
  for (uint32_t k = 0; k < 96; ++k) EXPECT_EQ(border.triangles()[k], k);
  for (const Vector3& n : border.normals()) EXPECT_EQ(n, Vector3(0.0f));
  for (const Vector2& uv : border.uv()) EXPECT_EQ(uv, Vector2(0.0f));

  int left = 0, right = 0, bottom = 0, top = 0, diagonal = 0;
  for (const Wall& w : WallsOf(border)) {
    EXPECT_EQ(w.a.z, -0.5f);
    EXPECT_EQ(w.c.z, -0.5f);
    Vector3 edge = w.c - w.a;
    Vector3 outward = Math::Normalized(Vector3(-edge.y, edge.x, 0));
    EXPECT_NEAR(Math::Distance(Math::Normalized(w.normal), outward), 0.0f, 1e-5f);
    EXPECT_NEAR(Math::Distance(Math::Normalized(w.normal2), outward), 0.0f, 1e-5f);
    if (w.a.x == -0.5f && w.c.x == -0.5f) left += outward.x < -0.99f;
    else if (w.a.x == 0.5f && w.c.x == 0.5f) right += outward.x > 0.99f;
    else if (w.a.y == -0.5f && w.c.y == -0.5f) bottom += outward.y < -0.99f;
    else if (w.a.y == 0.5f && w.c.y == 0.5f) top += outward.y > 0.99f;
    else ++diagonal;
  }
  EXPECT_EQ(left, 3);
  EXPECT_EQ(right, 3);
  EXPECT_EQ(bottom, 3);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(diagonal, 4);
  // The back side gets no surface: every wall vertex pair spans the whole depth.
  for (CustomPointData* p : b.mesh().BorderPoints) {
    EXPECT_TRUE(p->LocalPosition.z == -0.5f || p->LocalPosition.z == 0.5f);
    EXPECT_TRUE(p->Triangles.empty());
    EXPECT_EQ(p->FromMesh, nullptr);
  }
}

TEST(Emission, WallCountsOfFreshGrids) {
  struct Case {
    Vector3 scale;
    size_t quads;
  };
  for (Case c : {Case{{0.7f, 0.7f, 1}, 2 * (2 + 2) + 4}, Case{{1, 0.7f, 1}, 2 * (3 + 2) + 4},
                 Case{{7, 3.5f, 1}, 2 * (20 + 10) + 4},
                 // One cell wide: every point is a border point, every edge of every triangle a wall.
                 Case{{0.35f, 1, 1}, 6 * 3}, Case{{0.35f, 0.35f, 1}, 2 * 3}}) {
    World world;
    Block b = MakeBlock(c.scale);
    EXPECT_EQ(b.borderMesh()->triangleCount(), int(2 * c.quads)) << c.scale.x << " x " << c.scale.y;
  }
}

TEST(Emission, AMiddleHoleIsWalledFacingInwards) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  b.ground->PressNow(Vector3(0, 0, -0.5f), 0.3f);
  const Mesh& border = *b.borderMesh();
  EXPECT_EQ(border.triangleCount(), 2 * 48);
  EXPECT_EQ(b.mesh().BorderPoints.size(), 4u * 48);
  int chords = 0;
  for (const Wall& w : WallsOf(border)) {
    bool onRim = std::abs(Math::Magnitude(Vector3(w.a.x, w.a.y, 0)) - 0.3f) < 1e-5f &&
                 std::abs(Math::Magnitude(Vector3(w.c.x, w.c.y, 0)) - 0.3f) < 1e-5f;
    if (!onRim) continue;
    ++chords;
    Vector3 midpoint = (w.a + w.c) * 0.5f;
    EXPECT_GT(Math::Dot(w.normal, Vector3(-midpoint.x, -midpoint.y, 0)), 0.0f) << "a hole wall faces into the hole";
  }
  EXPECT_EQ(chords, 4);
  // The face lost the middle cell; its mesh still shares one vertex per live point.
  EXPECT_EQ(b.ground->CurrentMesh()->vertexCount(), 16);
  EXPECT_EQ(b.ground->CurrentMesh()->triangleCount(), 16);
}

TEST(Emission, EveryEmissionMakesNewMeshesAndDropsTheOldWalls) {
  World world;
  Block b = MakeBlock({2, 2, 1});
  MeshPtr face = b.ground->CurrentMesh(), border = b.borderMesh();
  b.ground->Rebuild();
  EXPECT_NE(b.ground->CurrentMesh(), face);
  EXPECT_NE(b.borderMesh(), border);
  EXPECT_EQ(b.ground->CurrentMesh()->vertices(), face->vertices());
  EXPECT_EQ(b.borderMesh()->vertices(), border->vertices());
  EXPECT_EQ(b.mesh().BorderTriangles.size(), size_t(border->triangleCount()));
}

}  // namespace
