// Mesh colliders as the game's ground uses them: replaced many times a second, baked at most once
// per step, with capsules running over them smoothly and bodies falling where ground vanished.
#include "PhysicsTestKit.h"

#include "engine/Log.h"

using namespace physics_test;

namespace {
// Flat ground strips are given to MeshColliders and replaced, moved, edited or broken between
// steps, while bodies on top show whether the physics noticed. In the running tests a frictionless
// capsule has its x velocity set before every step and its y velocity left to the solver, so on
// flat ground any upward speed above 0.05 counts as a bump caused by a triangle edge or a seam.
// RunAlongX drives the capsule from the test loop and Runner does so from FixedUpdate. The
// remaining tests judge by resting heights, the bake count of the last step and the log.
struct RunStats {
  int bumps = 0;
  float fastestUp = 0;
};

class MeshGroundTest : public PhysicsTest {
 protected:
  // Drives `body` along +x at 6.7 units a second for `steps` steps (each after `beforeStep`) and
  // counts the steps it was thrown upwards.
  template <class BeforeStep>
  RunStats RunAlongX(Rigidbody* body, int steps, BeforeStep beforeStep) {
    RunStats stats;
    for (int i = 0; i < steps; ++i) {
      beforeStep(i);
      // The current y velocity is passed back unchanged. Writing 0 would hide the very bumps being
      // counted and cancel gravity.
      body->SetVelocity({6.7f, body->velocity().y, 0});
      Steps(1);
      // Measured after the step, when the contacts have had their effect on the velocity.
      stats.fastestUp = std::max(stats.fastestUp, body->velocity().y);
      stats.bumps += body->velocity().y > 0.05f;
    }
    return stats;
  }
};

MeshPtr TwoStripsWithAGap(float gapFrom, float gapTo) {
  MeshPtr left = GroundStrip(-3, gapFrom, 0, 0.5f);
  MeshPtr right = GroundStrip(gapTo, 3, 0, 0.5f);
  // These are copies that the right strip is appended to; the strip's own mesh stays as it was.
  auto v = left->vertices();
  auto t = left->triangles();
  // Taken before any vertex is appended: the right strip's indices start at 0 and must be moved
  // past the left strip's vertices. If the left strip has 26 vertices, index 3 of the right one
  // becomes 29.
  uint32_t base = static_cast<uint32_t>(v.size());
  for (auto p : right->vertices()) v.push_back(p);
  for (auto i : right->triangles()) t.push_back(i + base);
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(v);
  mesh->SetTriangles(t);
  return mesh;
}

// Runs its body along +x at a set speed each step, as the characters do, and re-meshes the
// ground before every step with the tessellation shifted.
class Runner : public Component {
 public:
  // Both pointers must be set before the next step, since FixedUpdate uses them straight away.
  Rigidbody* body = nullptr;
  MeshCollider* ground = nullptr;
  float speed = 6.7f;
  int steps = 0;
  void FixedUpdate() override {
    // The shift goes 0, 0.07, 0.14 and so on, so the capsule meets edges in new places each step
    // while the surface stays flat.
    ground->SetSharedMesh(GroundStrip(-5, 80, 0, 0.25f, 0.07f * static_cast<float>(steps++)));
    Vector3 v = body->velocity();
    body->SetVelocity({speed, v.y, 0});
  }
};


TEST_F(MeshGroundTest, CapsuleRunsOverGroundReMeshedEveryStepWithoutBumps) {
  GameObject* groundObject = GameObject::Create("Ground");
  auto* ground = groundObject->AddComponent<MeshCollider>();
  ground->SetSharedMesh(GroundStrip(-5, 80, 0, 0.25f));
  GameObject* capsule = Capsule("Capsule", {0, 0.5f, 0});
  // With friction the ground would slow the capsule, and the distance check at the end could not
  // tell that from speed lost on edges.
  capsule->GetComponent<CapsuleCollider>()->SetFriction(0);
  Steps(20);  // settle
  auto* runner = capsule->AddComponent<Runner>();
  runner->body = capsule->GetComponent<Rigidbody>();
  runner->ground = ground;
  // One step with the runner active brings the capsule up to speed before the start position is
  // taken.
  Steps(1);

  float x0 = capsule->transform().position().x;
  float lowest = 1e9f, highest = -1e9f, fastestUp = 0;
  int bumps = 0;
  for (int i = 0; i < 120; ++i) {
    Steps(1);
    float y = capsule->transform().position().y;
    float vy = runner->body->velocity().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    fastestUp = std::max(fastestUp, vy);
    bumps += vy > 0.05f;
  }
  float x1 = capsule->transform().position().x;
  EXPECT_EQ(bumps, 0) << "fastest upward speed " << fastestUp;
  EXPECT_LT(highest - lowest, 0.01f);
  // 120 steps of 0.02 s at 6.7 units a second make 16.08 units, so the run also stays far from the
  // strip's end at x = 80.
  EXPECT_NEAR(x1 - x0, 6.7f * 120 * kStep, 0.2f) << "no speed lost on the edges";
}

// Ground handed to the physics world in tiles: separate colliders side by side, each re-meshed in
// turn. The capsule must not catch on the joints between them.
TEST_F(MeshGroundTest, CapsuleCrossesTheSeamsBetweenGroundTilesWithoutBumps) {
  std::vector<MeshCollider*> tiles;
  for (int i = 0; i < 10; ++i) {
    GameObject* tile = GameObject::Create("Tile");
    tiles.push_back(tile->AddComponent<MeshCollider>());
    tiles.back()->SetSharedMesh(GroundStrip(2.0f * i, 2.0f * i + 2, 0, 0.25f));
  }
  GameObject* capsule = Capsule("Capsule", {0.5f, 0.5f, 0});
  capsule->GetComponent<CapsuleCollider>()->SetFriction(0);
  Rigidbody* body = capsule->GetComponent<Rigidbody>();
  Steps(20);
  RunStats run = RunAlongX(body, 90, [&](int i) {
    size_t t = static_cast<size_t>(i) % tiles.size();
    // The tile count is even, so a tile gets the same cell size each time round: odd tiles 0.5,
    // even ones 0.25. Tile 3, for instance, gets 0.5 at i = 3 and at i = 13. Neighbours therefore
    // meet with different tessellations at their seam.
    tiles[t]->SetSharedMesh(GroundStrip(2.0f * t, 2.0f * t + 2, 0, i % 2 ? 0.5f : 0.25f));
  });
  // 90 steps of 0.134 units from x = 0.5 reach about 12.56, past the seams at 2, 4 and so on up to
  // 12.
  ASSERT_GT(capsule->transform().position().x, 12.0f) << "crossed several seams";
  EXPECT_EQ(run.bumps, 0) << "fastest upward speed " << run.fastestUp;
}

// Tiles that game code moves into place next to each other join their seams there.
TEST_F(MeshGroundTest, TilesMovedSideBySideJoinTheirSeams) {
  std::vector<GameObject*> tiles;
  for (int i = 0; i < 8; ++i) {
    GameObject* tile = GameObject::Create("Tile");
    tile->transform().SetPosition({10.0f * i, -20, 0});
    tile->AddComponent<MeshCollider>()->SetSharedMesh(GroundStrip(0, 2, 0, 0.25f));
    tiles.push_back(tile);
  }
  // This step makes the physics world take in the tiles while they are far apart, so the seams
  // have to be found again after the move.
  Steps(1);
  for (int i = 0; i < 8; ++i) tiles[static_cast<size_t>(i)]->transform().SetPosition({2.0f * i, 0, 0});
  GameObject* capsule = Capsule("Capsule", {0.5f, 0.5f, 0});
  capsule->GetComponent<CapsuleCollider>()->SetFriction(0);
  Rigidbody* body = capsule->GetComponent<Rigidbody>();
  Steps(20);
  RunStats run = RunAlongX(body, 90, [](int) {});
  ASSERT_GT(capsule->transform().position().x, 12.0f) << "crossed several seams";
  EXPECT_EQ(run.bumps, 0) << "fastest upward speed " << run.fastestUp;
}

TEST_F(MeshGroundTest, RestingBodyFallsThroughAHoleDugUnderIt) {
  GameObject* groundObject = GameObject::Create("Ground");
  auto* ground = groundObject->AddComponent<MeshCollider>();
  ground->SetSharedMesh(GroundStrip(-3, 3, 0, 0.5f));
  GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.4f);
  // Long enough for the ball to settle and possibly go to sleep; the mesh change must then set it
  // moving again.
  Steps(200);
  ASSERT_NEAR(ball->transform().position().y, 0.4f, 0.01f);
  // The gap is 2 units wide and centred under a ball 0.8 across, so no edge can hold it.
  ground->SetSharedMesh(TwoStripsWithAGap(-1, 1));
  Steps(30);
  EXPECT_LT(ball->transform().position().y, -0.5f);
}

TEST_F(MeshGroundTest, BakesAtMostOncePerStepAndSeesInPlaceEdits) {
  GameObject* groundObject = GameObject::Create("Ground");
  auto* ground = groundObject->AddComponent<MeshCollider>();
  ground->SetSharedMesh(GroundStrip(-3, 3, 0, 0.5f));
  GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.4f);
  Steps(1);
  PhysicsWorld& physics = PhysicsWorld::Get();
  EXPECT_EQ(physics.lastStepStats().meshBakes, 1);
  Steps(1);
  EXPECT_EQ(physics.lastStepStats().meshBakes, 0) << "an unchanged mesh is not baked again";
  // Three replacements between two steps must cost one bake, which shows that baking waits for the
  // step instead of happening in the setter.
  for (int i = 0; i < 3; ++i) ground->SetSharedMesh(GroundStrip(-3, 3, 0, 0.5f, 0.1f * static_cast<float>(i)));
  Steps(1);
  EXPECT_EQ(physics.lastStepStats().meshBakes, 1);

  Steps(50);
  // Lower the same mesh in place: the ball follows it down.
  MeshPtr mesh = ground->sharedMesh();
  auto v = mesh->vertices();
  for (auto& p : v) p.y -= 1.0f;
  // SetSharedMesh is not called again: the collider has to notice that the contents of the mesh it
  // already holds have changed.
  mesh->SetVertices(v);
  Steps(50);
  // The counter covers the last step alone. The edit was baked earlier in these 50 steps, so by
  // now nothing is left to bake.
  EXPECT_EQ(physics.lastStepStats().meshBakes, 0);
  // The ground is now at -1 and the radius is 0.4, which puts the centre at -0.6.
  EXPECT_NEAR(ball->transform().position().y, -0.6f, 0.02f);
}

TEST_F(MeshGroundTest, EmptyMissingAndBrokenMeshesAreSafe) {
  GameObject* a = GameObject::Create("NoMesh");
  a->AddComponent<MeshCollider>();
  GameObject* b = GameObject::Create("EmptyMesh");
  b->AddComponent<MeshCollider>()->SetSharedMesh(std::make_shared<Mesh>());
  GameObject* c = GameObject::Create("BadIndices");
  MeshPtr broken = GroundStrip(-3, 3, 0, 0.5f);
  auto t = broken->triangles();
  // One extra triangle points at a vertex that does not exist, while the strip's own triangles
  // stay valid.
  t.insert(t.end(), {0, 1, 9999});
  broken->SetTriangles(t);
  c->AddComponent<MeshCollider>()->SetSharedMesh(broken);
  GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.4f);
  // Created before the steps because the warning is raised while they run, not when the mesh is
  // assigned.
  LogCapture log;
  Steps(100);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'BadIndices'"));
  EXPECT_NEAR(ball->transform().position().y, 0.4f, 0.01f) << "the valid triangles still hold it";
  EXPECT_EQ(a->GetComponent<MeshCollider>()->bounds().size(), Vector3(0.0f));
}

TEST_F(MeshGroundTest, MeshOnADynamicBodyCollidesAsItsHull) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* rock = GameObject::Create("Rock");
  rock->transform().SetPosition({0, 2, 0});
  auto cube = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  // The three bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives (0.5, -0.5,
  // 0.5). Together they are the corners of a unit cube.
  for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
  cube->SetVertices(v);
  // These two triangles cover a single face, so the rock could not rest at the right height if the
  // triangles themselves were used.
  cube->SetTriangles({0, 1, 2, 1, 3, 2});  // a hull needs only the points
  rock->AddComponent<MeshCollider>()->SetSharedMesh(cube);
  // Added after the collider, so the existing shape has to change from static to dynamic use.
  rock->AddComponent<Rigidbody>();
  Steps(150);
  EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.03f);
}

}  // namespace
