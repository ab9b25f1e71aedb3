// Bodies on the real Bullet world: falling, resting, kinematic motion, forces, freezing.
#include "PhysicsTestKit.h"

using namespace physics_test;

namespace {
// Drives bodies through the physics world and checks the motion that comes out. A test builds its
// objects, sets up their bodies, advances time with Steps and then reads the transform or the
// body; 50 steps make one second. Expected values come from the laws of motion, with tolerances
// for stepwise integration and contact. Tests that loop over cases at one spot destroy the object
// at the end of a round, so that the next one starts in free space.
class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, FreeFallFollowsGravity) {
  GameObject* ball = Ball("Ball", {0, 100, 0}, 0.5f);
  Steps(50);  // one second
  Rigidbody* body = ball->GetComponent<Rigidbody>();
  EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
  // The exact fall is 4.905. Adding speed before moving in each 0.02 step gives 9.81 * 0.0004 *
  // 1275, about 5.0, so the tolerance must cover a difference of about 0.1.
  EXPECT_NEAR(ball->transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(ball->transform().position().x, 0, 1e-5f);
}

TEST_F(BodiesTest, RestsOnABoxAndOnAMesh) {
  // A box 1 high centred at y -0.5 has its top at 0, level with the mesh strip, so both balls must
  // rest with their centres one radius, 0.5, above it.
  Box("BoxGround", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* meshGround = GameObject::Create("MeshGround");
  meshGround->transform().SetPosition({20, 0, 0});
  meshGround->AddComponent<MeshCollider>()->SetSharedMesh(GroundStrip(-5, 5, 0, 0.5f));

  GameObject* onBox = Ball("OnBox", {0, 3, 0}, 0.5f);
  GameObject* onMesh = Ball("OnMesh", {20, 3, 0}, 0.5f);
  // Falling 2.5 units takes about 0.7 seconds; the rest of the three seconds lets the bounce and
  // the remaining speed die out.
  Steps(150);
  for (GameObject* ball : {onBox, onMesh}) {
    SCOPED_TRACE(ball->name);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(Math::Magnitude(ball->GetComponent<Rigidbody>()->velocity()), 0.05f);
  }
}

TEST_F(BodiesTest, BodyMadeOfChildCollidersRestsOnItsLowestPart) {
  Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* root = GameObject::Create("Root");
  root->transform().SetPosition({0, 3, 0});
  // Rotation is frozen because the two parts hang at different heights; free to turn, the body
  // would tip over onto its higher part.
  root->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  // The part at x -1 hangs 0.5 below the root and the one at x 1 sits 0.5 above it. Neither gets a
  // body, so both colliders count for the root's.
  for (float x : {-1.0f, 1.0f}) {
    auto part = GameObject::CreateDetached("Part");
    part->transform().SetLocalPosition({x, x < 0 ? -0.5f : 0.5f, 0});
    part->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    root->AddChild(std::move(part));
  }
  Steps(150);
  // The lower part's bottom sits on the ground: root at 0.5 (its half height) + 0.5 (its offset).
  EXPECT_NEAR(root->transform().position().y, 1.0f, 0.03f);
}

TEST_F(BodiesTest, KinematicBodyStaysAndPushesDynamicOnes) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 10});
  GameObject* ball = Ball("Ball", {2, 0.5f, 0}, 0.5f);
  // The pusher's bottom is at y 0.1, just clear of the ground, while its front still meets the
  // ball at the height of the ball's centre.
  GameObject* pusher = Box("Pusher", {0, 0.6f, 0}, {1, 1, 1});
  Rigidbody* body = pusher->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  Steps(10);
  EXPECT_EQ(pusher->transform().position(), Vector3(0, 0.6f, 0)) << "kinematic bodies do not fall";

  // Through MovePosition, then through the transform itself.
  for (int i = 0; i < 50; ++i) {
    // Each call moves the target 0.06 on from the current place, so 50 steps give 3 units. One
    // step has to follow each call, or the next would start from the same place.
    body->MovePosition(pusher->transform().position() + Vector3(0.06f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-4f);
  // The pusher's front face ends at x 3.5, so a ball left behind at its start, x 2, would fail
  // clearly.
  EXPECT_GT(ball->transform().position().x, 3.4f) << "the ball was pushed ahead of the pusher";
  float before = ball->transform().position().x;
  for (int i = 0; i < 50; ++i) {
    pusher->transform().Translate({0.06f, 0, 0});
    Steps(1);
  }
  EXPECT_GT(ball->transform().position().x, before + 2.5f);
  EXPECT_NEAR(pusher->transform().position().y, 0.6f, 1e-5f);
}

TEST_F(BodiesTest, KinematicSwitchWorksAtAnyTime) {
  GameObject* ball = Ball("Ball", {0, 10, 0}, 0.5f);
  Rigidbody* body = ball->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  Steps(20);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 10.0f);
  body->SetIsKinematic(false);
  // In 0.4 seconds the ball falls about 0.8, to roughly 9.2, which is safely under the limit of
  // 9.5.
  Steps(20);
  float falling = ball->transform().position().y;
  EXPECT_LT(falling, 9.5f);
  body->SetIsKinematic(true);
  Steps(20);
  EXPECT_FLOAT_EQ(ball->transform().position().y, falling);
  // Going kinematic also clears the falling speed, so it is not carried over into a later switch
  // back.
  EXPECT_EQ(body->velocity(), Vector3(0.0f));
}

// The change of velocity after one step for a body of mass 2 pushed with (10, 0, 0).
TEST_F(BodiesTest, ForceModesChangeVelocityByTheirDefinitions) {
  struct Case {
    ForceMode mode;
    float expectedDv;
  };
  // With a 0.02 step the expected changes are 0.1, 0.2, 5 and 10: the first two modes are
  // multiplied by the step time, and Force and Impulse are divided by the mass of 2.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * kStep},
      {ForceMode::Acceleration, 10.0f * kStep},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f, 2.0f);
    Rigidbody* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    // A starting speed of 1 shows that the push is added to the velocity and does not replace it.
    body->SetVelocity({1, 0, 0});
    body->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x - 1.0f, c.expectedDv, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);
    // A force lasts one step only.
    Vector3 after = body->velocity();
    Steps(1);
    EXPECT_NEAR(body->velocity().x, after.x, 1e-5f);
    // The next ball is created at the same point, so this one must be gone at once or the two
    // would collide.
    world.DestroyImmediate(ball);
  }
}

TEST_F(BodiesTest, ExplosionPushesAwayWithinItsRadiusOnly) {
  // The falloff is measured to the body's centre. At distance 1 the speed is 12 * 2/3 = 8, at 2 it
  // is 4, at 1.5 it is 6, and at 3.5, past the radius, it is 0.
  struct Case {
    Vector3 position;
    Vector3 expectedVelocity;  // impulse of 12 falling off linearly over radius 3, mass 1
  };
  const Case cases[] = {
      {{1, 0, 0}, {12.0f * (1 - 1 / 3.0f), 0, 0}},
      {{0, 2, 0}, {0, 12.0f * (1 - 2 / 3.0f), 0}},
      {{0, 0, -1.5f}, {0, 0, -6.0f}},
      {{3.5f, 0, 0}, {0, 0, 0}},  // beyond the radius
  };
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    GameObject* ball = Ball("Ball", c.position * 10.0f, 0.2f);  // far apart; moved into place below
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    bodies.push_back(ball->GetComponent<Rigidbody>());
  }
  Steps(1);
  // The centre is away from the origin, so a direction wrongly taken from the world position would
  // give wrong velocities.
  const Vector3 centre(100, 0, 0);
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetPosition(centre + cases[i].position);
  for (Rigidbody* b : bodies) b->AddExplosionForce(12.0f, centre, 3.0f, 0.0f, ForceMode::Impulse);
  // The velocities are read without another step: an impulse changes them immediately, and no drag
  // or contact can blur the exact values.
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    Vector3 v = bodies[i]->velocity();
    EXPECT_NEAR(v.x, cases[i].expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(v.y, cases[i].expectedVelocity.y, 1e-4f);
    EXPECT_NEAR(v.z, cases[i].expectedVelocity.z, 1e-4f);
  }
}

TEST_F(BodiesTest, ConstraintFlagsFreezeTheirAxes) {
  // 120: rotation frozen and z frozen; 122: x frozen too, so only vertical motion is left.
  struct Case {
    // The two values differ by 2, which is the flag for the x position.
    int flags;
    bool xMoves;
  };
  for (Case c : {Case{120, true}, Case{122, false}}) {
    SCOPED_TRACE(c.flags);
    GameObject* box = Box("Box", {0, 10, 0}, {1, 1, 1});
    Rigidbody* body = box->AddComponent<Rigidbody>();
    body->SetConstraints(static_cast<RigidbodyConstraints>(c.flags));
    EXPECT_EQ(static_cast<int>(body->constraints()), c.flags);
    body->SetVelocity({2, 0, 2});
    body->SetAngularVelocity({3, 3, 3});
    for (int i = 0; i < 20; ++i) {
      // The force acts on x and z in every step, so a frozen axis has to hold against steady
      // pushing as well as against the starting velocity.
      body->AddForce({5, 0, 5});
      Steps(1);
    }
    Vector3 p = box->transform().position();
    EXPECT_LT(p.y, 9.5f) << "still falls";
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    if (c.xMoves)
      EXPECT_GT(p.x, 0.5f);
    else
      EXPECT_FLOAT_EQ(p.x, 0.0f);
    // Left free, a spin of 3 about each axis would have turned the box by about 2 radians in these
    // 0.4 seconds.
    EXPECT_LT(Math::Angle(box->transform().rotation(), Math::Identity), 1e-3f);
    world.DestroyImmediate(box);
  }
}

TEST_F(BodiesTest, GameCodeMayTeleportADynamicBody) {
  Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
  Steps(5);
  // The move goes through the transform and not the body, so the physics side has to take over the
  // new place instead of writing its old one back.
  ball->transform().SetPosition({50, 20, 0});
  Steps(1);
  EXPECT_NEAR(ball->transform().position().x, 50, 1e-4f);
  EXPECT_GT(ball->transform().position().y, 19.9f);
  // One step of falling from rest is about 0.004 units, so the height must lie just below 20.
  EXPECT_LT(ball->transform().position().y, 20.0f) << "falls from the new place";
}

TEST_F(BodiesTest, SleepingBodyWakesWhenItsGroundIsReplaced) {
  GameObject* ground = GameObject::Create("Ground");
  auto* collider = ground->AddComponent<MeshCollider>();
  collider->SetSharedMesh(GroundStrip(-3, 3, 0, 1.0f));
  GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.5f);
  Rigidbody* body = ball->GetComponent<Rigidbody>();
  // Four seconds are enough for the ball to settle and fall asleep, which the check below requires
  // before the ground is taken away.
  Steps(200);
  ASSERT_TRUE(body->IsSleeping());
  collider->SetSharedMesh(std::make_shared<Mesh>());  // dug away entirely
  // A sleeping body is not moved, so the ball would hang in the air unless the mesh change wakes
  // it. Awake, it falls about 0.8 in 0.4 seconds, from 0.5 to below 0.
  Steps(20);
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

TEST_F(BodiesTest, SetVelocityOnAFrozenAxisDoesNotMoveIt) {
  GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
  Rigidbody* body = ball->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezePositionZ);
  body->SetVelocity({1, 0, 5});
  Steps(10);
  // Ten steps at speed 1 make 0.2 units: the free axis keeps its share of the velocity while the
  // frozen one loses it.
  EXPECT_NEAR(ball->transform().position().x, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(ball->transform().position().z, 0.0f);
  EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
}

TEST_F(BodiesTest, DragSlowsTheBody) {
  GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
  Rigidbody* body = ball->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetDrag(5.0f);
  body->SetVelocity({10, 0, 0});
  Steps(50);
  // Drag of 5 over one second leaves about e^-5 of the speed, or 0.07 of the original 10. It slows
  // the body but never turns it around, hence the lower limit of 0.
  EXPECT_LT(body->velocity().x, 0.1f);
  EXPECT_GT(body->velocity().x, 0.0f);
}

}  // namespace
