// Presses inside a RebuildBatch emit once at the end and leave exactly what immediate emission leaves.
#include <gtest/gtest.h>

#include "GroundTestKit.h"

using namespace groundtest;

namespace {

// A trail of growing digs, as a dragged finger makes them.
void DigTrail(Ground& ground, int frames, std::vector<Vector3>* removed) {
  // Frame f restarts every dig begun so far, up to eight, and a dig's index is its age: older ones
  // lie further left and press wider. At f = 2 the presses are x = -1.26 with radius 0.1, x =
  // -1.38 with 0.18 and x = -1.5 with 0.26.
  for (int f = 0; f < frames; ++f) {
    for (int dig = 0; dig <= f && dig < 8; ++dig) {
      Vector3 centre(-1.5f + 0.12f * float(f - dig), 0.1f, -0.5f);
      ground.PressNow(centre, 0.1f + 0.08f * float(dig), removed);
    }
  }
}

TEST(RebuildBatch, BatchedPressesEndInTheSameModelAndMeshesAsImmediateOnes) {
  World world;
  Block immediate = MakeBlock({4, 2, 1});
  Block batched = MakeBlock({4, 2, 1});
  std::vector<Vector3> removedImmediate, removedBatched;
  for (int frame = 0; frame < 12; ++frame) {
    // The trail length cycles through 1, 2 and 3 frames, so a batch holds 1, 3 or 6 presses, and
    // later rounds press ground that is already carved.
    DigTrail(*immediate.ground, 1 + frame % 3, &removedImmediate);
    MeshPtr before = batched.ground->CurrentMesh();
    {
      Ground::RebuildBatch batch;
      DigTrail(*batched.ground, 1 + frame % 3, &removedBatched);
      EXPECT_EQ(batched.ground->CurrentMesh(), before) << "nothing is emitted while the batch is open";
    }
  }
  // Vectors compare element by element, so the order of removal has to match too, not just the set
  // of positions.
  EXPECT_EQ(removedImmediate, removedBatched);
  // Fatal on a mismatch, because the loop below indexes both point lists with the same k.
  ASSERT_EQ(immediate.mesh().Points.size(), batched.mesh().Points.size());
  for (size_t k = 0; k < immediate.mesh().Points.size(); ++k) {
    EXPECT_EQ(immediate.mesh().Points[k]->LocalPosition, batched.mesh().Points[k]->LocalPosition);
    EXPECT_EQ(immediate.mesh().Points[k]->IsBorderPoint, batched.mesh().Points[k]->IsBorderPoint);
  }
  EXPECT_EQ(immediate.ground->CurrentMesh()->vertices(), batched.ground->CurrentMesh()->vertices());
  EXPECT_EQ(immediate.ground->CurrentMesh()->triangles(), batched.ground->CurrentMesh()->triangles());
  EXPECT_EQ(immediate.borderMesh()->vertices(), batched.borderMesh()->vertices());
  ExpectConsistent(batched.mesh());
}

TEST(RebuildBatch, EmitsEachChangedBlockOnceAndSkipsUnchangedAndDestroyedOnes) {
  World world;
  Block changed = MakeBlock({2, 2, 1});
  Block untouched = MakeBlock({2, 2, 1}, {5, 0, 0});
  Block destroyed = MakeBlock({2, 2, 1}, {-5, 0, 0});
  MeshPtr untouchedMesh = untouched.ground->CurrentMesh();
  {
    Ground::RebuildBatch outer;
    {
      Ground::RebuildBatch inner;
      changed.ground->PressNow(Vector3(0, 0, -0.5f), 0.5f);
      destroyed.ground->PressNow(Vector3(-5, 0, -0.5f), 0.5f);
      // Too small and too far off a grid point to change anything, so this block must keep its
      // mesh.
      untouched.ground->PressNow(Vector3(5.1f, 0.1f, -0.5f), 0.05f);
    }
    EXPECT_EQ(changed.ground->CurrentMesh()->triangleCount(), int(2 * 6 * 6)) << "only the outermost batch emits";
    // Destroyed with its press still pending, so closing the outer batch has to pass over a block
    // that no longer exists.
    world.DestroyImmediate(destroyed.object);
    changed.ground->PressNow(Vector3(0.2f, 0, -0.5f), 0.6f);
  }
  // The emitted mesh must include the press made after the inner batch closed as well as the one
  // inside it.
  EXPECT_EQ(changed.ground->CurrentMesh()->triangleCount(), int(changed.mesh().Triangles.size()));
  EXPECT_LT(changed.mesh().Triangles.size(), size_t(2 * 6 * 6));
  EXPECT_EQ(untouched.ground->CurrentMesh(), untouchedMesh);
}

}  // namespace
