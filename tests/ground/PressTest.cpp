// Pressing holes: which points are chosen, which triangles go, which points move, and where.
#include <gtest/gtest.h>

#include "GroundTestKit.h"
#include "engine/Random.h"

using namespace groundtest;

namespace {

// Presses holes into fresh blocks and checks the model after each stage. Points strictly inside
// the radius are chosen; a triangle goes when its three corners are all chosen; a chosen point
// that still has a triangle moves out to the rim. GetPressData works out these two lists and
// leaves its results in the points' buffer fields, and PressNow also carves and rebuilds the
// meshes. The later tests cover repeated presses, an emptied block and a long random run.
const Vector3 kFaceCentre(0, 0, -0.5f);  // centre of the front face of a block at the origin

// The points nearest the centre lie at sqrt(2) / 6 = 0.236, just out of reach of 0.2.
TEST(Press, TooSmallARadiusChangesNothing) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  // Holding both meshes keeps them alive, so a rebuilt mesh could not pass the comparison by
  // reusing an address.
  MeshPtr face = b.ground->CurrentMesh(), border = b.borderMesh();
  std::vector<Vector3> removed;
  b.ground->PressNow(kFaceCentre, 0.2f, &removed);
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(b.ground->CurrentMesh(), face) << "a press that changes nothing must not rebuild";
  EXPECT_EQ(b.borderMesh(), border);
  EXPECT_EQ(b.mesh().Triangles.size(), 18u);
  for (CustomPointData* p : b.mesh().Points) {
    EXPECT_FALSE(p->IsChosen_Buffer);
    EXPECT_GT(p->Distance_Buffer, 0.2f);
  }
}

TEST(Press, MiddleHoleRemovesTheMiddleCellAndPullsItsCornersOntoTheRim) {
  World world;
  // Off the origin, so world and local space differ.
  const Vector3 offset(3, 2, 5);
  Block b = MakeBlock({1, 1, 1}, offset);
  const Vector3 centre = kFaceCentre + offset;
  // Cell (1, 1) of a 3 x 3 grid starts at 2 * (1 * 3 + 1) = 8, and its second triangle is 9.
  CustomTriangleData* middleA = b.mesh().Triangles[8];
  CustomTriangleData* middleB = b.mesh().Triangles[9];
  std::vector<CustomPointData*> inner = {b.P(1, 1, 3), b.P(1, 2, 3), b.P(2, 1, 3), b.P(2, 2, 3)};
  Vector3 expectedCentroidA = (middleA->Point1->GlobalPosition + middleA->Point2->GlobalPosition + middleA->Point3->GlobalPosition) / 3.0f;

  std::vector<Vector3> removed{Vector3(9, 9, 9)};  // appended to, never cleared
  b.ground->PressNow(centre, 0.3f, &removed);

  ASSERT_EQ(removed.size(), 3u);
  EXPECT_EQ(removed[0], Vector3(9, 9, 9));
  EXPECT_NEAR(Math::Distance(removed[1], expectedCentroidA), 0.0f, 1e-6f);
  EXPECT_EQ(b.mesh().Triangles.size(), 16u);
  EXPECT_EQ(std::count(b.mesh().Triangles.begin(), b.mesh().Triangles.end(), middleA), 0);
  EXPECT_EQ(std::count(b.mesh().Triangles.begin(), b.mesh().Triangles.end(), middleB), 0);
  EXPECT_EQ(b.mesh().Points.size(), 16u);
  for (CustomPointData* p : inner) {
    EXPECT_NEAR(Math::Distance(p->GlobalPosition, centre), 0.3f, 1e-5f);
    EXPECT_NEAR(p->LocalPosition.z, -0.5f, 1e-6f);
    EXPECT_NEAR(Math::Distance(b.object->transform().TransformPoint(p->LocalPosition), p->GlobalPosition), 0.0f, 1e-5f);
    EXPECT_TRUE(p->IsBorderPoint);
  }
  // Each inner point lost the removed triangles it was a corner of.
  EXPECT_EQ(inner[0]->Triangles.size(), 4u);
  // Of six triangles each, (1, 1) and (2, 2) lie on the removed cell's diagonal and lose two; this
  // point, (1, 2), and (2, 1) lose one.
  EXPECT_EQ(inner[1]->Triangles.size(), 5u);
  EXPECT_EQ(inner[2]->Triangles.size(), 5u);
  EXPECT_EQ(inner[3]->Triangles.size(), 4u);
  EXPECT_EQ(b.ground->CurrentMesh()->triangleCount(), 16);
  ExpectConsistent(b.mesh());
}

TEST(Press, APointExactlyAtTheRadiusIsNotChosen) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  CustomPointData* corner = b.P(0, 0, 3);
  CustomPointData* next = b.P(0, 1, 3);
  // Derived from the two stored positions rather than written as 1/3, so that rounding does not
  // decide on which side of the radius the point falls.
  float radius = Math::Distance(corner->GlobalPosition, next->GlobalPosition);
  std::vector<CustomTriangleData*> toDisable;
  std::vector<CustomPointData*> toMove;
  b.ground->GetPressData(corner->GlobalPosition, radius, toDisable, toMove);
  EXPECT_FALSE(next->IsChosen_Buffer);
  EXPECT_TRUE(corner->IsChosen_Buffer);
  // No triangle has more than one chosen corner here, so the corner point moves and nothing is
  // removed.
  EXPECT_TRUE(toDisable.empty());
  ASSERT_EQ(toMove.size(), 1u);
  EXPECT_EQ(toMove[0], corner);
  b.ground->PressNow(corner->GlobalPosition, radius);
  // Point (0, 1) keeps one triangle of cell (0, 0) and two of cell (0, 1).
  EXPECT_EQ(next->Triangles.size(), 3u);
}

TEST(Press, APointAtTheCentreThatKeepsATriangleStaysAtTheCentre) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  CustomPointData* p = b.P(1, 1, 3);
  Vector3 before = p->LocalPosition;
  std::vector<CustomTriangleData*> toDisable;
  std::vector<CustomPointData*> toMove;
  b.ground->GetPressData(p->GlobalPosition, 0.1f, toDisable, toMove);
  ASSERT_EQ(toMove.size(), 1u);
  EXPECT_EQ(toMove[0], p);
  // At distance zero there is no direction to push along, so the target is the point's own
  // position instead of the rim.
  EXPECT_EQ(p->NewLocalPosition_Buffer, before);
  b.ground->PressNow(p->GlobalPosition, 0.1f);
  EXPECT_EQ(p->LocalPosition, before);
  EXPECT_TRUE(p->IsBorderPoint);
}

TEST(Press, GetPressDataListsWhatPressNowThenCarvesWithoutCarvingItself) {
  World world;
  Block b = MakeBlock({2, 1.4f, 1});
  const Vector3 centre(0.1f, -0.05f, -0.5f);
  MeshPtr face = b.ground->CurrentMesh();
  std::vector<CustomTriangleData*> toDisable;
  std::vector<CustomPointData*> toMove;
  b.ground->GetPressData(centre, 0.5f, toDisable, toMove);
  ASSERT_FALSE(toDisable.empty());
  ASSERT_FALSE(toMove.empty());
  EXPECT_EQ(b.ground->CurrentMesh(), face);
  for (auto* t : toDisable) EXPECT_TRUE(t->IsActive);
  // Copied, since a later press can overwrite the buffer fields.
  std::vector<Vector3> targets;
  for (auto* p : toMove) {
    EXPECT_TRUE(p->IsBorderPoint) << "the computation itself marks the points it reaches";
    EXPECT_GT(Math::Distance(p->NewLocalPosition_Buffer, p->LocalPosition), 0.0f);
    targets.push_back(p->NewLocalPosition_Buffer);
  }

  std::vector<Vector3> removed;
  b.ground->PressNow(centre, 0.5f, &removed);
  EXPECT_EQ(removed.size(), toDisable.size());
  // Removed records stay readable after PressNow, though they have left mesh().Triangles.
  for (auto* t : toDisable) EXPECT_FALSE(t->IsActive);
  for (size_t k = 0; k < toMove.size(); ++k) EXPECT_EQ(toMove[k]->LocalPosition, targets[k]);
}

TEST(Press, PressingAgainRemovesNothingFurther) {
  World world;
  Block b = MakeBlock({3, 2, 1});
  const Vector3 centre(0.2f, 0.1f, -0.5f);
  b.ground->PressNow(centre, 0.7f);
  size_t triangles = b.mesh().Triangles.size();
  std::vector<Vector3> removed;
  b.ground->PressNow(centre, 0.7f, &removed);
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(b.mesh().Triangles.size(), triangles);
  // Moved points land on the rim within rounding, hence the small allowance.
  for (CustomPointData* p : b.mesh().Points) EXPECT_GE(Math::Distance(p->GlobalPosition, centre), 0.7f - 1e-5f);
}

TEST(Press, ARadiusLargerThanTheBlockEmptiesBothMeshes) {
  World world;
  Block b = MakeBlock({1, 1, 1});
  std::vector<Vector3> removed;
  // The farthest points are the corners at sqrt(0.5) = 0.707, so all 16 points are chosen, all 18
  // triangles go, and the points left without triangles are dropped.
  b.ground->PressNow(kFaceCentre, 2.0f, &removed);
  EXPECT_EQ(removed.size(), 18u);
  EXPECT_TRUE(b.mesh().Points.empty());
  EXPECT_TRUE(b.mesh().Triangles.empty());
  EXPECT_EQ(b.ground->CurrentMesh()->vertexCount(), 0);
  EXPECT_EQ(b.ground->CurrentMesh()->triangleCount(), 0);
  EXPECT_EQ(b.borderMesh()->vertexCount(), 0);
  EXPECT_EQ(b.borderMesh()->triangleCount(), 0);
  // Pressing an empty block is harmless.
  b.ground->PressNow(kFaceCentre, 2.0f, &removed);
  // Still 18, because the list is appended to and the second press adds nothing.
  EXPECT_EQ(removed.size(), 18u);
}

TEST(Press, CarvingIsTheSameWithOrWithoutCollectingPositions) {
  World world;
  Block with = MakeBlock({4, 2, 1});
  Block without = MakeBlock({4, 2, 1});
  std::vector<Vector3> removed;
  for (int k = 0; k < 6; ++k) {
    Vector3 centre(-1.0f + 0.4f * k, 0.2f * (k % 2), -0.5f);
    with.ground->PressNow(centre, 0.3f + 0.1f * k, &removed);
    without.ground->PressNow(centre, 0.3f + 0.1f * k, nullptr);
  }
  EXPECT_FALSE(removed.empty());
  // Compared exactly: after six overlapping holes even the vertex order has to match.
  EXPECT_EQ(with.ground->CurrentMesh()->vertices(), without.ground->CurrentMesh()->vertices());
  EXPECT_EQ(with.ground->CurrentMesh()->triangles(), without.ground->CurrentMesh()->triangles());
  EXPECT_EQ(with.borderMesh()->vertices(), without.borderMesh()->vertices());
}

TEST(Press, ManyRandomPressesKeepTheModelConsistent) {
  World world;
  Block b = MakeBlock({5, 3, 1}, {1, 1, 0});
  uint32_t seed = 12345;
  auto next = [&] {
    // Unsigned overflow wraps, so the sequence is repeatable. The top 24 bits divided by 2^24 fit
    // a float exactly and give values from 0 up to but not including 1.
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  size_t triangles = b.mesh().Triangles.size();
  for (int k = 0; k < 60; ++k) {
    // With the block centred at (1, 1), x runs from -1.5 to 3.5 and y from -0.5 to 2.5, so holes
    // can overlap and cross the edges.
    Vector3 centre(1 + (next() - 0.5f) * 5, 1 + (next() - 0.5f) * 3, -0.5f);
    b.ground->PressNow(centre, 0.1f + next() * 0.6f);
    ASSERT_LE(b.mesh().Triangles.size(), triangles);
    triangles = b.mesh().Triangles.size();
  }
  ExpectConsistent(b.mesh());
  const Mesh& face = *b.ground->CurrentMesh();
  EXPECT_EQ(face.vertexCount(), int(b.mesh().Points.size()));
  EXPECT_EQ(face.triangleCount(), int(b.mesh().Triangles.size()));
}

}  // namespace
