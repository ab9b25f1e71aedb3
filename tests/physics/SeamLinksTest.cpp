// Seams between neighbouring ground meshes: joined again edge by edge when one mesh is re-baked,
// moved, taken out or put back, the result must be what joining every mesh afresh gives.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/MeshEdges.h"

namespace {

// A flat strip x0..x1 over z -1..1 (facing up), `columns` x `rows` quads; with `fold`, its far
// end bends down into a wall, so the seams there have real angles and ridges.
struct TestMesh {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleInfoMap> info;
  std::vector<OpenEdge> open;
  SeamMesh seam;

  void Build(float x0, float x1, int columns, int rows, bool fold) {
    vertices.clear();
    indices.clear();
    open.clear();
    auto at = [&](int c, int r) { return c * (rows + 1) + r; };
    for (int c = 0; c <= columns; ++c)
      for (int r = 0; r <= rows; ++r) {
        float x = x0 + (x1 - x0) * float(c) / float(columns);
        vertices.insert(vertices.end(), {x, 0.0f, -1.0f + 2.0f * float(r) / float(rows)});
      }
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r) indices.insert(indices.end(), {at(c, r), at(c, r + 1), at(c + 1, r), at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)});
    if (fold) {
      int base = static_cast<int>(vertices.size() / 3);
      for (int r = 0; r <= rows; ++r) vertices.insert(vertices.end(), {x1, -1.0f, -1.0f + 2.0f * float(r) / float(rows)});
      for (int r = 0; r < rows; ++r)
        indices.insert(indices.end(), {at(columns, r), at(columns, r + 1), base + r, base + r, at(columns, r + 1), base + r + 1});
    }
    info = BuildEdgeInfo(vertices, indices, open);
    seam.info = info.get();
    seam.open = &open;
  }
};

// Every triangle's edge data, with a missing entry read as Bullet reads it (all edges open).
std::vector<btTriangleInfo> EdgeData(const TestMesh& m) {
  std::vector<btTriangleInfo> out;
  for (int t = 0; t < static_cast<int>(m.indices.size() / 3); ++t) {
    const btTriangleInfo* found = m.info->find(btHashInt(t));
    out.push_back(found ? *found : btTriangleInfo());
  }
  return out;
}

void ExpectSameEdgeData(const TestMesh& got, const TestMesh& want, int mesh, int round) {
  auto a = EdgeData(got), b = EdgeData(want);
  ASSERT_EQ(a.size(), b.size());
  for (size_t t = 0; t < a.size(); ++t) {
    SCOPED_TRACE("mesh " + std::to_string(mesh) + ", triangle " + std::to_string(t) + ", round " + std::to_string(round));
    EXPECT_EQ(a[t].m_flags, b[t].m_flags);
    EXPECT_EQ(a[t].m_edgeV0V1Angle, b[t].m_edgeV0V1Angle);
    EXPECT_EQ(a[t].m_edgeV1V2Angle, b[t].m_edgeV1V2Angle);
    EXPECT_EQ(a[t].m_edgeV2V0Angle, b[t].m_edgeV2V0Angle);
  }
}

struct Tile {
  float x0, x1;
  int columns, rows;
  bool fold;
  float offset;  // moved along x
  bool listed;
};

}  // namespace

TEST(SeamLinks, RelinkingChangedPlacesGivesWhatJoiningEverythingAfreshGives) {
  // A row of strips; one rides on top of another (three meshes on its edges) and some fold down.
  std::vector<Tile> tiles;
  for (int i = 0; i < 5; ++i) tiles.push_back({2.0f * i, 2.0f * i + 2, 2, 2, i == 2, 0, true});
  tiles.push_back({4, 6, 2, 2, false, 0, true});
  std::vector<std::unique_ptr<TestMesh>> meshes;
  SeamIndex index;
  auto place = [&](size_t i) {
    TestMesh& m = *meshes[i];
    const Tile& t = tiles[i];
    m.seam.pose = btTransform(btQuaternion::getIdentity(), btVector3(t.offset, 0, 0));
    m.seam.rank = static_cast<uint32_t>(i);
    index.List(m.seam);
  };
  for (size_t i = 0; i < tiles.size(); ++i) {
    meshes.push_back(std::make_unique<TestMesh>());
    meshes[i]->Build(tiles[i].x0, tiles[i].x1, tiles[i].columns, tiles[i].rows, tiles[i].fold);
    place(i);
  }
  index.Relink();

  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int joined = 0;
  for (int round = 0; round < 60; ++round) {
    size_t i = static_cast<size_t>(pick(static_cast<int>(tiles.size())));
    Tile& t = tiles[i];
    TestMesh& m = *meshes[i];
    switch (pick(4)) {
      case 0:  // re-baked with another tessellation: some seam corners come and go
        index.Unlist(m.seam);
        t.rows = 1 + pick(3);
        t.columns = 1 + pick(3);
        t.fold = pick(2) == 1;
        m.Build(t.x0, t.x1, t.columns, t.rows, t.fold);
        if (t.listed) place(i);
        break;
      case 1:  // moved away, or back into its place
        index.Unlist(m.seam);
        t.offset = t.offset == 0 ? 0.5f : 0.0f;
        if (t.listed) place(i);
        break;
      case 2:  // taken out or put back
        t.listed = !t.listed;
        if (t.listed)
          place(i);
        else
          index.Unlist(m.seam);
        break;
      default:  // two changes before one relink
        index.Unlist(m.seam);
        if (t.listed) place(i);
        index.Unlist(m.seam);
        m.Build(t.x0, t.x1, t.columns, t.rows, t.fold);
        if (t.listed) place(i);
        break;
    }
    index.Relink();

    // The same meshes joined from nothing.
    SeamIndex fresh;
    std::vector<std::unique_ptr<TestMesh>> copies;
    for (size_t k = 0; k < tiles.size(); ++k) {
      copies.push_back(std::make_unique<TestMesh>());
      copies[k]->Build(tiles[k].x0, tiles[k].x1, tiles[k].columns, tiles[k].rows, tiles[k].fold);
      copies[k]->seam.pose = meshes[k]->seam.pose;
      copies[k]->seam.rank = meshes[k]->seam.rank;
      if (tiles[k].listed) fresh.List(copies[k]->seam);
    }
    fresh.Relink();
    for (size_t k = 0; k < tiles.size(); ++k) {
      if (!tiles[k].listed) continue;
      ExpectSameEdgeData(*meshes[k], *copies[k], static_cast<int>(k), round);
      for (const OpenEdge& e : copies[k]->open)
        if (const btTriangleInfo* info = copies[k]->info->find(btHashInt(e.triangle)))
          joined += (e.slot == 0 ? info->m_edgeV0V1Angle : e.slot == 1 ? info->m_edgeV1V2Angle : info->m_edgeV2V0Angle) != SIMD_2_PI;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(joined, 100) << "the rounds joined seams, not only rims";
}

TEST(SeamLinks, AFoldAndAFlatNeighbourJoinWithTheirAnglesAndAnUnjoinedEdgeIsARim) {
  TestMesh left, right, wall;
  left.Build(0, 2, 2, 1, false);
  right.Build(2, 4, 2, 1, false);
  // A wall hanging down from left's far edge (x = 2), facing +x: a ridge of 90 degrees.
  wall.vertices = {2, 0, -1, 2, 0, 1, 2, -1, -1, 2, -1, 1};
  wall.indices = {0, 2, 1, 1, 2, 3};
  wall.info = BuildEdgeInfo(wall.vertices, wall.indices, wall.open);
  wall.seam.info = wall.info.get();
  wall.seam.open = &wall.open;

  // The open edge of `m` running along x = 2.
  auto seamAngle = [](const TestMesh& m, int& flags) {
    for (const OpenEdge& e : m.open)
      if (std::fabs(e.from.x() - 2) < 1e-6f && std::fabs(e.to.x() - 2) < 1e-6f && e.from.y() == 0 && e.to.y() == 0) {
        const btTriangleInfo* info = m.info->find(btHashInt(e.triangle));
        btTriangleInfo open;
        if (!info) info = &open;
        flags = info->m_flags;
        return e.slot == 0 ? info->m_edgeV0V1Angle : e.slot == 1 ? info->m_edgeV1V2Angle : info->m_edgeV2V0Angle;
      }
    ADD_FAILURE() << "no open edge on x = 2";
    return 0.0f;
  };

  SeamIndex index;
  left.seam.rank = 1;
  wall.seam.rank = 2;
  index.List(left.seam);
  index.List(wall.seam);
  index.Relink();
  int flags = 0;
  EXPECT_NEAR(std::fabs(seamAngle(left, flags)), SIMD_HALF_PI, 1e-5f);
  EXPECT_NE(flags, 0) << "a ridge";

  // A flat neighbour ranked before the wall takes the seam: flat, no ridge.
  right.seam.rank = 0;
  index.List(right.seam);
  index.Relink();
  EXPECT_EQ(seamAngle(left, flags), 0.0f);
  EXPECT_EQ(seamAngle(right, flags), 0.0f);

  // Both neighbours gone: the edge is a rim again.
  index.Unlist(right.seam);
  index.Unlist(wall.seam);
  index.Relink();
  EXPECT_EQ(seamAngle(left, flags), SIMD_2_PI);
  EXPECT_EQ(flags, 0);
}
