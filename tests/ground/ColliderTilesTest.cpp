// The colliders get the same triangles as the renderers, split in tiles, and only changed tiles
// get new meshes.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "DigSceneKit.h"
#include "ground/GroundColliderTile.h"

using namespace groundtest;

namespace {

using Tri = std::tuple<float, float, float, float, float, float, float, float, float>;

// Collects triangles by corner position, so two meshes compare equal whatever their vertex
// numbering or triangle order. Repeated triangles still count, and the corner order within a
// triangle matters, so a flipped one differs.
std::multiset<Tri> TrianglesOf(const Mesh& m) {
  std::multiset<Tri> out;
  const auto& v = m.vertices();
  const auto& t = m.triangles();
  // Written as k + 2 < size because the size is unsigned: size - 2 would wrap around on an empty
  // mesh.
  for (size_t k = 0; k + 2 < t.size(); k += 3) {
    const Vector3 &a = v[t[k]], &b = v[t[k + 1]], &c = v[t[k + 2]];
    out.insert({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
  }
  return out;
}

std::multiset<Tri> TrianglesOfTiles(const GroundColliderTiles& tiles) {
  std::multiset<Tri> out;
  // Tiles without a collider or mesh add nothing. Merging into a multiset keeps duplicates, so a
  // triangle held by two tiles is counted twice and the comparison fails.
  for (const auto& collider : tiles.colliders())
    if (collider && collider->sharedMesh()) out.merge(TrianglesOf(*collider->sharedMesh()));
  return out;
}

TEST(ColliderTiles, TheTilesHoldExactlyTheShownTrianglesAfterManyPresses) {
  World world;
  Block b = MakeSolidBlock({9, 5, 1});
  const GroundColliderTiles& face = *b.ground->faceColliderTiles();
  const GroundColliderTiles& walls = *b.ground->borderColliderTiles();
  // With a single tile the comparison below would say nothing about splitting.
  ASSERT_GT(face.tileCount(), 1);
  // The fixed seed makes every run press the same places.
  uint32_t seed = 7;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result is at least 0 and
    // below 1: a seed of 2^31 gives 2^23 / 2^24 = 0.5.
    return float(seed >> 8) / float(1 << 24);
  };
  for (int k = 0; k < 40; ++k) {
    Ground::RebuildBatch batch;  // as the dig controller presses: several presses, one emission
    // Centres fall within 4.5 of the middle in x and 2.5 in y, the extent of the 9 by 5 face, so
    // presses near an edge reach the walls too.
    for (int n = 0; n < 3; ++n)
      b.ground->PressNow({(next() - 0.5f) * 9, (next() - 0.5f) * 5, -0.5f}, 0.2f + next() * 0.8f);
  }
  EXPECT_EQ(TrianglesOfTiles(face), TrianglesOf(*b.ground->CurrentMesh()));
  EXPECT_EQ(TrianglesOfTiles(walls), TrianglesOf(*b.borderMesh()));
  // Extra tiles sit on children that stand for the block's object, so a hit finds the block.
  for (const auto& collider : face.colliders()) {
    ASSERT_TRUE(collider);
    EXPECT_EQ(GroundColliderTile::HitObject(collider->gameObject()), b.object);
    EXPECT_EQ(collider->gameObject()->layer, b.object->layer);
  }
}

TEST(ColliderTiles, APressGivesNewMeshesOnlyToTheTilesItChanged) {
  World world;
  Block b = MakeSolidBlock({9, 5, 1});
  const GroundColliderTiles& face = *b.ground->faceColliderTiles();
  std::vector<MeshPtr> before;
  for (const auto& c : face.colliders()) before.push_back(c->sharedMesh());
  b.ground->PressNow({-4.0f, -2.0f, -0.5f}, 0.3f);  // near the lower-left corner
  int changed = 0;
  // Compares mesh pointers, not triangles: a tile given a new mesh counts as changed even if its
  // shape is the same.
  for (size_t t = 0; t < before.size(); ++t) changed += face.colliders()[t]->sharedMesh() != before[t];
  EXPECT_GE(changed, 1);
  EXPECT_LE(changed, 2) << "a small hole at the corner touches one tile, or two at a tile edge";
  b.ground->Rebuild();  // nothing changed: no tile gets a new mesh
  int again = 0;
  for (size_t t = 0; t < before.size(); ++t) again += face.colliders()[t]->sharedMesh() != before[t];
  // Still measured against the meshes from before the press, so the expected number is `changed`,
  // not zero.
  EXPECT_EQ(again, changed);
}

TEST(ColliderTiles, ASmallBlockGivesItsCollidersTheShownMeshesThemselves) {
  World world;
  Block b = MakeSolidBlock({1, 1, 1});
  b.ground->PressNow({0, 0, -0.5f}, 0.3f);
  // Pointer equality: the collider must share the shown mesh object, not hold an equal copy.
  EXPECT_EQ(b.ground->faceMeshCollider->sharedMesh(), b.ground->CurrentMesh());
  EXPECT_EQ(b.ground->borderMeshCollider->sharedMesh(), b.borderMesh());
  EXPECT_TRUE(b.object->transform().childCount() == 1) << "no tile objects beside the border";
}

}  // namespace
