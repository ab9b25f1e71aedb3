// The older plane carver: independent triangles, nearest-first removal, cooldown and batches.
#include <gtest/gtest.h>

#include "DigSceneKit.h"
#include "ground/TempMeshDivider.h"
#include "ground/TempPlane.h"

using namespace groundtest;

namespace {

// A flat grid of cols x rows unit quads in the local x-y plane, shared vertices.
MeshPtr GridMesh(int cols, int rows) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<Vector3> n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  for (int i = 0; i <= cols; ++i)
    for (int j = 0; j <= rows; ++j) {
      v.emplace_back(float(i), float(j), 0.0f);
      n.emplace_back(0, 0, -1);
      uv.emplace_back(float(i) / cols, float(j) / rows);
    }
  // Points run column by column, rows + 1 to a column: in a 2 x 1 grid, (1, 0) is index 2.
  auto at = [&](int i, int j) { return uint32_t(i * (rows + 1) + j); };
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) t.insert(t.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetUVs(0, uv);
  mesh->SetTriangles(t);
  return mesh;
}

TEST(CustomMeshDataOLD, SplitsAMeshIntoTrianglesThatOwnTheirPoints) {
  World world;
  GameObject* o = GameObject::Create("Plane");
  o->transform().SetPosition({10, 0, 0});
  o->transform().SetLocalScale({2, 2, 2});
  MeshPtr source = GridMesh(2, 1);
  CustomMeshDataOLD model(*source, &o->transform());
  ASSERT_EQ(model.CustomTriangles.size(), 4u);
  CustomTriangleDataOLD* first = model.CustomTriangles[0];
  CustomTriangleDataOLD* second = model.CustomTriangles[1];
  EXPECT_EQ(first->Point1.LocalPosition, source->vertices()[0]);
  EXPECT_EQ(first->Point1.LocalPosition, second->Point1.LocalPosition);
  EXPECT_NE(&first->Point1, &second->Point1) << "points are never shared";
  EXPECT_EQ(first->Point1.TriangleDataRef, first);
  EXPECT_EQ(first->MeshDataRef, &model);
  EXPECT_EQ(first->Point2.GlobalPosition, Vector3(10, 2, 0));
  EXPECT_EQ(first->BufferDistance, 3.4028235e38f);
  EXPECT_EQ(first->Point2.UV, source->uv()[1]);

  Mesh out;
  // An inactive triangle is left out and the rest are renumbered from 0: three remain, so nine
  // unshared vertices, and the second triangle's first corner becomes vertex 0.
  first->IsActive = false;
  model.SetDataToMesh(out, false);
  EXPECT_EQ(out.vertexCount(), 9);
  EXPECT_EQ(out.triangles(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(out.vertices()[0], second->Point1.LocalPosition);
}

TEST(CustomMeshDataOLD, SortedTrianglesAreThoseWithACornerStrictlyInsideNearestFirst) {
  World world;
  MeshPtr source = GridMesh(4, 1);
  CustomMeshDataOLD model(*source, nullptr);
  // The model has no transform here, so the test supplies the world positions that the distance
  // search measures from.
  for (auto* t : model.CustomTriangles)
    for (auto* p : {&t->Point1, &t->Point2, &t->Point3}) p->GlobalPosition = p->LocalPosition;
  model.CustomTriangles[0]->IsActive = false;
  // From (3.2, 0.5): corners at distance 0.539 (x = 3) and 0.943 (x = 4); x = 2 is 1.3 away.
  auto sorted = model.GetSortedTriangles({3.2f, 0.5f, 0}, 1.0f);
  ASSERT_FALSE(sorted.empty());
  // Equal neighbours must be allowed: each of the four triangles in reach has a corner on x = 3,
  // and both points there are equally far away.
  for (size_t k = 1; k < sorted.size(); ++k) EXPECT_LE(sorted[k - 1]->BufferDistance, sorted[k]->BufferDistance);
  for (auto* t : sorted) EXPECT_LT(t->BufferDistance, 1.0f);
  EXPECT_EQ(std::count(sorted.begin(), sorted.end(), model.CustomTriangles[0]), 0) << "inactive ones are skipped";
  // Triangles of the cells x in [2, 3] and [3, 4] reach; the ones of [1, 2] do not.
  EXPECT_EQ(sorted.size(), 4u);
  // A corner exactly at the radius does not count.
  EXPECT_TRUE(model.GetSortedTriangles({5.0f, 0.0f, 0}, 1.0f).empty());
}

class LegacyCarver : public DigScene {
 protected:
  // The mesh starts at its local origin, so callers centre it through the position: 10 x 6 cells
  // at (-5, -3) span -5 to 5 and -3 to 3. A z of -0.5 puts it in the catcher's front plane.
  TempPlane* MakePlane(int cols, int rows, Vector3 at) {
    GameObject* o = GameObject::Create("Plane");
    o->layer = kGroundLayer;
    o->transform().SetPosition(at);
    auto* filter = o->AddComponent<MeshFilter>();
    filter->SetMesh(GridMesh(cols, rows));
    auto* collider = o->AddComponent<MeshCollider>();
    collider->SetSharedMesh(filter->mesh());
    auto* plane = o->AddComponent<TempPlane>();
    plane->meshFilter = filter;
    plane->meshCollider = collider;
    return plane;
  }
  TempMeshDivider* MakeDivider(float radius, bool animated) {
    auto* d = GameObject::Create("Divider")->AddComponent<TempMeshDivider>();
    d->mainCamera = camera;
    d->radius = radius;
    d->catcherLayerMask = 1 << kCatcherLayer;
    d->pressLayerMask = 1 << kGroundLayer;
    d->isAnimated = animated;
    return d;
  }
  // Unlike Touch, this runs no frame, so a test can set the pointer, measure what is in reach, and
  // then choose the frame's length itself.
  void HoldAt(const Vector3& p) {
    world.pointer.held = true;
    world.pointer.position = Vector2(camera->WorldToScreenPoint(p));
  }
};

TEST_F(LegacyCarver, AHeldPointerCarvesAtMostOncePerCooldown) {
  // The fixture's dig controller works from the same pointer; switched off, it cannot interfere
  // with the carver under test.
  manager->SetEnabled(false);
  MakeCatcher();
  MakePlane(10, 6, {-5, -3, -0.5f});
  TempMeshDivider* divider = MakeDivider(0.5f, false);
  HoldAt({0, 0, -0.5f});
  int carves = 0;
  float last = divider->lastTime;
  for (int f = 0; f < 30; ++f) {
    world.Frame(0.02f);
    // A change of lastTime marks a carve. Triangle counts would not do, since the first carve
    // empties the reach of 0.5 and later ones find nothing to remove.
    if (divider->lastTime != last) ++carves;
    last = divider->lastTime;
  }
  // Thirty frames at one carve in three: 0.04 s after a carve is too soon, 0.06 s is enough.
  EXPECT_EQ(carves, 10) << "every third frame of 0.02 s";
}

TEST_F(LegacyCarver, AnimatedRemovalGoesInBatchesOfFiftyNearestFirst) {
  manager->SetEnabled(false);
  MakeCatcher();
  TempPlane* plane = MakePlane(12, 10, {-6, -5, -0.5f});
  TempMeshDivider* divider = MakeDivider(0, true);
  world.Frame(0.02f);
  // The middle of the radii that reach exactly 120 triangles from the pointer's point.
  HoldAt({0.23f, 0.37f, -0.5f});
  // Taken from the divider rather than the literal above, so the radii are measured from the very
  // point it will carve at. The pointer has to be set first.
  Vector3 point = divider->MouseWorldCurrentPos();
  float first = -1, last = -1;
  // Press lists triangles without removing them, so it can be repeated. The count cannot fall as r
  // grows, so the loop may stop once it passes 120.
  for (float r = 3.0f; r < 5.0f && plane->Press(point, r).size() <= 120; r += 0.001f) {
    if (plane->Press(point, r).size() != 120) continue;
    if (first < 0) first = r;
    last = r;
  }
  // The midpoint keeps the radius away from both ends, where rounding could add or drop a
  // triangle. If no radius matched, this is -1 and the assertion below stops the test.
  divider->radius = (first + last) * 0.5f;
  ASSERT_EQ(plane->Press(point, divider->radius).size(), 120u);
  size_t total = plane->customMesh->CustomTriangles.size();

  world.Frame(0.02f);  // carves: the first batch goes at once
  // Released so that no second carve can start; the batches still waiting go without the pointer,
  // taking the count from 240 to 190, 140 and 120.
  world.pointer.held = false;
  EXPECT_EQ(plane->meshFilter->mesh()->triangleCount(), int(total - 50));
  // The first batch is the nearest fifty.
  float farthestRemoved = 0, nearestLeft = 1e9f;
  for (auto* t : plane->customMesh->CustomTriangles) {
    float d = t->CalculateBufferDistanceToPoint(point);
    if (t->IsActive)
      nearestLeft = std::min(nearestLeft, d);
    else
      farthestRemoved = std::max(farthestRemoved, d);
  }
  // Ties are allowed because neighbouring triangles share corners and can be equally far, so a
  // batch may end in the middle of a tie.
  EXPECT_LE(farthestRemoved, nearestLeft);
  world.Frame(0.02f);
  EXPECT_EQ(plane->meshFilter->mesh()->triangleCount(), int(total - 100));
  world.Frame(0.02f);
  EXPECT_EQ(plane->meshFilter->mesh()->triangleCount(), int(total - 120));
  EXPECT_EQ(plane->meshCollider->sharedMesh(), plane->meshFilter->mesh());
  world.Frame(0.02f);
  EXPECT_EQ(plane->meshFilter->mesh()->triangleCount(), int(total - 120));
}

TEST_F(LegacyCarver, WithoutAnimationEverythingInReachGoesInTheSameFrame) {
  manager->SetEnabled(false);
  MakeCatcher();
  TempPlane* plane = MakePlane(12, 10, {-6, -5, -0.5f});
  TempMeshDivider* divider = MakeDivider(3.5f, false);
  world.Frame(0.02f);
  HoldAt({0.1f, 0.2f, -0.5f});
  // Counted before the carving frame, which removes these triangles.
  size_t inReach = plane->Press(divider->MouseWorldCurrentPos(), 3.5f).size();
  ASSERT_GT(inReach, 100u) << "more than two batches";
  world.Frame(0.02f);
  EXPECT_EQ(plane->meshFilter->mesh()->triangleCount(), int(12 * 10 * 2 - inReach));
}

}  // namespace
