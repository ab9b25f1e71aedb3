// SphereCastAny skips Bullet's sweep when it can prove a mesh out of reach; the proof rests on
// segment distances, so both are checked: the distances against dense sampling, and the answer
// against SphereCastAll's over many placements near meshes, boxes and bodies.
#include <random>

#include "PhysicsTestKit.h"
#include "engine/physics/SegmentDistance.h"

using namespace physics_test;

namespace {

// The least distance between sampled points of the two shapes: an upper bound on the true one
// that approaches it as the sampling gets denser.
float SampledSegmentTriangle(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b,
                             const Vector3& c) {
  constexpr int kSteps = 60;
  float best = 1e30f;
  for (int i = 0; i <= kSteps; ++i) {
    Vector3 s = p + (q - p) * (float(i) / kSteps);
    for (int u = 0; u <= kSteps; ++u)
      for (int v = 0; u + v <= kSteps; ++v) {
        Vector3 t = a + (b - a) * (float(u) / kSteps) + (c - a) * (float(v) / kSteps);
        best = std::min(best, Math::Magnitude(s - t));
      }
  }
  return best;
}

TEST(SegmentDistance, MatchesSampledDistancesForCrossingsEdgesEndsAndDegenerateCases) {
  const Vector3 a{0, 0, 0}, b{2, 0, 0}, c{0, 0, 2};
  struct Case {
    const char* what;
    Vector3 p, q, a, b, c;
  } cases[] = {
      {"crossing the face", {0.5f, 1, 0.5f}, {0.5f, -1, 0.5f}, a, b, c},
      {"above the face", {0.5f, 2, 0.5f}, {0.6f, 1, 0.4f}, a, b, c},
      {"parallel above the face", {0.2f, 0.5f, 0.2f}, {0.8f, 0.5f, 0.3f}, a, b, c},
      {"beside an edge", {1.5f, 1, 1.5f}, {1.5f, -1, 1.5f}, a, b, c},
      {"past a corner", {-1, 0.3f, -1}, {-2, 1, -1}, a, b, c},
      {"skew to an edge", {1, 0.5f, -1}, {1, -0.5f, -1}, a, b, c},
      {"a point segment", {0.5f, 0.7f, 0.5f}, {0.5f, 0.7f, 0.5f}, a, b, c},
      {"a sliver triangle", {1, 1, 0.2f}, {1, -1, 0.2f}, a, b, {1, 0, 0}},
  };
  for (const Case& k : cases) {
    float exact = std::sqrt(SegmentTriangleDistance2(k.p, k.q, k.a, k.b, k.c));
    float sampled = SampledSegmentTriangle(k.p, k.q, k.a, k.b, k.c);
    EXPECT_LE(exact, sampled + 1e-4f) << k.what;  // never more than a distance actually found
    EXPECT_NEAR(exact, sampled, 0.05f) << k.what;
  }
  std::mt19937 random(3);
  auto unit = [&] { return float(random() % 2001) / 1000.0f - 1.0f; };
  for (int i = 0; i < 200; ++i) {
    Vector3 p{unit(), unit(), unit()}, q{unit(), unit(), unit()};
    Vector3 x{unit(), unit(), unit()}, y{unit(), unit(), unit()}, z{unit(), unit(), unit()};
    float exact = std::sqrt(SegmentTriangleDistance2(p, q, x, y, z));
    ASSERT_LE(exact, SampledSegmentTriangle(p, q, x, y, z) + 1e-4f) << "random case " << i;
  }
}

class SweepProofTest : public PhysicsTest {};

// Placements across the reach of the ground, around its edges, next to a box and a body, with
// the ground's layer in and out of the mask and a trigger in the way: every answer must be
// SphereCastAll's.
TEST_F(SweepProofTest, AnyHitAgreesWithTheFullSweepEverywhere) {
  GameObject* ground = GameObject::Create("Ground");
  ground->layer = 9;
  ground->AddComponent<MeshCollider>()->SetSharedMesh(GroundStrip(-3, 3, 0, 0.5f));
  GameObject* tilted = GameObject::Create("Tilted");
  tilted->layer = 9;
  tilted->transform().SetPosition({6, 0.5f, 0});
  tilted->transform().SetRotation(Math::Euler({0, 0, 30}));
  tilted->AddComponent<MeshCollider>()->SetSharedMesh(GroundStrip(-1, 1, 0, 0.25f));
  Box("Crate", {-5, 0.25f, 0}, {0.5f, 0.5f, 0.5f})->layer = 9;
  Box("Mist", {0, 1.5f, 3}, {6, 1, 1}, true)->layer = 9;
  Ball("Ball", {3.5f, 2, 0}, 0.3f)->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Steps(1);

  std::mt19937 random(9);
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * float(random() % 10001) / 10000.0f; };
  int hits = 0, misses = 0;
  for (int i = 0; i < 1500; ++i) {
    Vector3 origin{range(-6.5f, 8), range(-0.3f, 1.6f), range(-1.5f, 3.5f)};
    float radius = range(0.05f, 0.4f), reach = range(0.0f, 1.2f);
    Vector3 direction = i % 5 ? Vector3(0, -1, 0) : Vector3(range(-1, 1), range(-1, 0), range(-1, 1));
    int mask = i % 7 ? (1 << 9) : Physics::AllLayers & ~(1 << 9);
    auto triggers = i % 3 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::Collide;
    bool full = !Physics::SphereCastAll(origin, radius, direction, reach, mask, triggers).empty();
    ASSERT_EQ(Physics::SphereCastAny(origin, radius, direction, reach, mask, triggers), full)
        << "placement " << i << " at " << Math::ToString(origin) << ", radius " << radius << ", reach " << reach;
    (full ? hits : misses)++;
  }
  EXPECT_GT(hits, 150);  // the placements test both answers
  EXPECT_GT(misses, 150);
}

}  // namespace
