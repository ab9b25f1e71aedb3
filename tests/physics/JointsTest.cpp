// Hinge and cone-twist joints: limits, what they forbid, living and dying with their bodies,
// kinematic switches, and linked bodies that do not collide.
#include "PhysicsTestKit.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsInternal.h"

using namespace physics_test;

namespace {
class JointsTest : public PhysicsTest {
 protected:
  // A bar of `length` hanging from its object's origin at `top` (its body's frame sits at the
  // bar's centre, so joint frames go through the body offset).
  GameObject* Bar(const std::string& name, const Vector3& top, float length = 1.0f, float mass = 1.0f) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(top);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({0.2f, length, 0.2f});
    box->SetCenter({0, -length * 0.5f, 0});
    o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
  }
  // The bar's swing from hanging straight down about z, degrees (counter-clockwise seen from +z
  // is positive, as the right-hand rule about +z has it).
  static float SwingAboutZ(const GameObject* bar) {
    Vector3 down = bar->transform().rotation() * Math::Down;
    return std::atan2(down.x, -down.y) * Math::Rad2Deg;
  }
  // Sets the bar turning at `spin` about its top (its centre moving with the turn).
  static void Kick(GameObject* bar, const Vector3& spin, float length = 1.0f) {
    Rigidbody* body = bar->GetComponent<Rigidbody>();
    body->SetAngularVelocity(spin);
    body->SetVelocity(Math::Cross(spin, bar->transform().rotation() * Vector3(0, -length * 0.5f, 0)));
  }
  static float SwingFromDown(const GameObject* bar) {
    return Math::Angle(bar->transform().rotation() * Math::Down, Math::Down);
  }
  // The world point of the bar's foot (the far end from its origin).
  static Vector3 Foot(const GameObject* bar, float length = 1.0f) {
    return bar->transform().TransformPoint({0, -length, 0});
  }
};

// A pendulum hinged to the world about z, kicked hard: it swings to its limit and no further,
// stays on its pivot and never leaves the plane of its hinge.
TEST_F(JointsTest, HingedPendulumSwingsWithinItsLimits) {
  struct Case {
    const char* name;
    float minAngle, maxAngle;
    float spin;  // initial angular velocity about z, radians per second
    float expectLow, expectHigh;  // the range the swing must cover (and stay in, with a margin)
  };
  const Case cases[] = {
      {"symmetric, kicked forward", -40, 40, 5, -40, 40},
      {"symmetric, kicked back", -40, 40, -5, -40, 40},
      {"one-sided, kicked against the stop", 0, 60, -5, 0, 0},
      {"one-sided, kicked toward the far stop", 0, 60, 5, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* bar = Bar("Pendulum", {0, 5, 0});
    auto* hinge = bar->AddComponent<HingeJoint>();
    hinge->SetAxis({0, 0, 1});
    hinge->SetUseLimits(true);
    hinge->SetLimits(c.minAngle, c.maxAngle);
    Kick(bar, {0, 0, c.spin});
    float low = 0, high = 0, worstPivot = 0, worstPlane = 0;
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      float swing = SwingAboutZ(bar);
      low = std::min(low, swing);
      high = std::max(high, swing);
      worstPivot = std::max(worstPivot, Math::Distance(bar->transform().position(), Vector3(0, 5, 0)));
      worstPlane = std::max(worstPlane, std::fabs(Foot(bar).z));
      EXPECT_NEAR(hinge->angle(), swing, 1.0f) << "the joint reads the angle it holds";
    }
    EXPECT_TRUE(hinge->IsLinked());
    // A stop is felt once crossed: it may be overrun by one step's turn (5 rad/s: 5.7 degrees).
    float overrun = 5.0f * kStep * Math::Rad2Deg + 1.5f;
    EXPECT_GE(low, c.minAngle - overrun);
    EXPECT_LE(high, c.maxAngle + overrun);
    EXPECT_LE(low, c.expectLow + 3.0f) << "reaches its lower stop";
    EXPECT_GE(high, c.expectHigh - 3.0f) << "reaches its upper stop";
    EXPECT_LT(worstPivot, 0.05f) << "hangs on its pivot, also when it hits a stop";
    EXPECT_LT(worstPlane, 0.01f) << "turns only about the hinge axis";
    world.DestroyImmediate(bar);
  }
}

TEST_F(JointsTest, UnlimitedHingeSwingsThroughAndIgnoresSpinsAboutOtherAxes) {
  GameObject* free = Bar("Free", {0, 5, 0});
  free->AddComponent<HingeJoint>()->SetAxis({0, 0, 1});
  Kick(free, {0, 0, 8});  // enough to go over the top
  GameObject* crossed = Bar("Crossed", {3, 5, 0});
  crossed->AddComponent<HingeJoint>()->SetAxis({0, 0, 1});
  Kick(crossed, {6, 6, 0});
  float high = 0, worstCrossed = 0;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    high = std::max(high, SwingFromDown(free));
    worstCrossed = std::max(worstCrossed, SwingFromDown(crossed));
  }
  EXPECT_GT(high, 120.0f) << "8 rad/s swings a 1-unit bar well past horizontal";
  EXPECT_LT(worstCrossed, 3.0f) << "spins about x and y are not the hinge's";
}

// A bar hanging from a cone-twist joint and kicked sideways in several directions stays inside
// its elliptic cone: 20 degrees toward the swing axis (x), 50 degrees across it (z).
TEST_F(JointsTest, ConeTwistKeepsItsLimbInsideTheCone) {
  struct Case {
    Vector3 spin;
    float limit;  // the span the kick runs into
  };
  const Case cases[] = {{{0, 0, 5}, 20}, {{0, 0, -5}, 20}, {{5, 0, 0}, 50}, {{-5, 0, 0}, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spin " << c.spin.x << " " << c.spin.z);
    GameObject* bar = Bar("Limb", {0, 5, 0});
    auto* cone = bar->AddComponent<ConeTwistJoint>();
    cone->SetAxis({0, -1, 0});
    cone->SetSwingAxis({1, 0, 0});
    cone->SetSpans(20, 50, 10);
    Kick(bar, c.spin);
    float high = 0, worstPivot = 0;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      high = std::max(high, SwingFromDown(bar));
      worstPivot = std::max(worstPivot, Math::Distance(bar->transform().position(), Vector3(0, 5, 0)));
    }
    float overrun = 5.0f * kStep * Math::Rad2Deg + 1.5f;  // as for the hinge's stops
    EXPECT_LE(high, c.limit + overrun);
    EXPECT_GE(high, c.limit - 3.0f) << "the kick reaches the cone's edge";
    EXPECT_LT(worstPivot, 0.05f);
    world.DestroyImmediate(bar);
  }
}

// A bar hinged below a kinematic one. Taking a body away (destroyed or disabled) takes the link
// out of the physics world with it: what is left falls free, never pinned in the air.
TEST_F(JointsTest, DestroyingOrDisablingABodyRemovesItsJoint) {
  enum class Cut { DestroyConnected, DestroyOwn, DisableConnected, DisableOwn };
  auto constraints = [] { return PhysicsWorld::Get().impl().world.getNumConstraints(); };
  for (Cut cut : {Cut::DestroyConnected, Cut::DestroyOwn, Cut::DisableConnected, Cut::DisableOwn}) {
    SCOPED_TRACE(static_cast<int>(cut));
    GameObject* upper = Bar("Upper", {0, 5, 0});
    Rigidbody* upperBody = upper->GetComponent<Rigidbody>();
    upperBody->SetIsKinematic(true);
    GameObject* lower = Bar("Lower", {0, 4, 0});
    Rigidbody* lowerBody = lower->GetComponent<Rigidbody>();
    Handle<HingeJoint> link = lower->AddComponent<HingeJoint>();
    link->SetAxis({0, 0, 1});
    link->SetConnectedBody(upperBody);
    Steps(5);
    ASSERT_TRUE(link->IsLinked());
    EXPECT_EQ(constraints(), 1);
    EXPECT_NEAR(lower->transform().position().y, 4.0f, 0.01f) << "hangs from the upper bar";

    switch (cut) {
      case Cut::DestroyConnected: world.DestroyImmediate(upper); break;
      case Cut::DestroyOwn: world.DestroyImmediate(lower); break;
      case Cut::DisableConnected: upperBody->SetEnabled(false); break;
      case Cut::DisableOwn: lowerBody->SetEnabled(false); break;
    }
    Steps(1);
    EXPECT_EQ(constraints(), 0);
    if (link) {
      EXPECT_FALSE(link->IsLinked());
    }
    if (cut == Cut::DestroyConnected || cut == Cut::DisableConnected) {
      float before = lower->transform().position().y;
      Steps(25);
      EXPECT_LT(lower->transform().position().y, before - 1.0f) << "falls free";
    }
    if (cut == Cut::DisableConnected || cut == Cut::DisableOwn) {
      // Back on, the link comes back with the frames it was made with.
      upperBody->SetEnabled(true);
      lowerBody->SetEnabled(true);
      Steps(1);
      EXPECT_TRUE(link->IsLinked());
      EXPECT_EQ(constraints(), 1);
    }
    for (GameObject* o : {upper, lower})
      if (cut != Cut::DestroyConnected || o != upper)
        if (cut != Cut::DestroyOwn || o != lower) world.DestroyImmediate(o);
    Steps(1);
    EXPECT_EQ(constraints(), 0);
  }
}

// A limb switched between kinematic and dynamic (as a ragdoll is, both ways) keeps its link,
// and a kinematic end carried by game code drags the dynamic one along.
TEST_F(JointsTest, JointsSurviveKinematicSwitches) {
  GameObject* anchor = Bar("Anchor", {0, 5, 0});
  Rigidbody* anchorBody = anchor->GetComponent<Rigidbody>();
  anchorBody->SetIsKinematic(true);
  GameObject* limb = Bar("Limb", {0, 4, 0});
  Rigidbody* limbBody = limb->GetComponent<Rigidbody>();
  limbBody->SetIsKinematic(true);
  auto* cone = limb->AddComponent<ConeTwistJoint>();
  cone->SetAxis({0, -1, 0});
  cone->SetConnectedBody(anchorBody);
  Steps(5);
  EXPECT_TRUE(cone->IsLinked());

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    limbBody->SetIsKinematic(false);
    limbBody->SetAngularVelocity({0, 0, 4});
    Steps(40);
    EXPECT_LT(Math::Distance(limb->transform().position(), Foot(anchor)), 0.03f) << "hangs from the anchor";
    limbBody->SetIsKinematic(true);
    limb->transform().SetPosition(Foot(anchor));
    limb->transform().SetRotation(Math::Identity);
    Steps(5);
  }
  limbBody->SetIsKinematic(false);
  for (int i = 0; i < 50; ++i) {
    anchor->transform().SetPosition({i * 0.04f, 5, 0});
    Steps(1);
  }
  EXPECT_NEAR(anchor->transform().position().x, 1.96f, 1e-4f);
  EXPECT_LT(Math::Distance(limb->transform().position(), Foot(anchor)), 0.05f) << "dragged along";
}

// Six links, each hinged or cone-twisted to the one above, dropped on the ground: every link
// still meets its neighbour where they were joined, and nothing sinks into the ground.
TEST_F(JointsTest, DroppedChainStaysConnectedAndRests) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  std::vector<GameObject*> links;
  for (int i = 0; i < 6; ++i) {
    GameObject* link = Bar("Link" + std::to_string(i), {0.0f, 6.0f - i * 0.5f, 0.0f}, 0.5f, 0.5f);
    // Tilted a little, so the chain folds as it lands instead of balancing on its end.
    if (i == 0) {
      link->transform().SetRotation(Math::Euler(0, 0, 30));
    } else {
      link->transform().SetPosition(Foot(links.back(), 0.5f));
      Joint* joint = nullptr;
      if (i % 2) {
        auto* hinge = link->AddComponent<HingeJoint>();
        hinge->SetAxis({0, 0, 1});
        hinge->SetUseLimits(true);
        hinge->SetLimits(-90, 90);
        joint = hinge;
      } else {
        auto* cone = link->AddComponent<ConeTwistJoint>();
        cone->SetAxis({0, -1, 0});
        cone->SetSpans(60, 60, 20);
        joint = cone;
      }
      joint->SetConnectedBody(links.back()->GetComponent<Rigidbody>());
    }
    links.push_back(link);
  }
  float worstGap = 0, lowestInFall = 10, lowestAtRest = 10;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    for (size_t k = 1; k < links.size(); ++k)
      worstGap = std::max(worstGap, Math::Distance(links[k]->transform().position(), Foot(links[k - 1], 0.5f)));
    float& lowest = i < 150 ? lowestInFall : lowestAtRest;
    for (GameObject* link : links) lowest = std::min({lowest, link->transform().position().y, Foot(link, 0.5f).y});
  }
  EXPECT_LT(worstGap, 0.08f) << "links stay joined through the fall and the landing";
  EXPECT_GT(lowestInFall, -0.25f) << "a landing link may dig in a little, never through";
  EXPECT_GT(lowestAtRest, 0.0f) << "at rest every link lies on the ground (its ends 0.1 above)";
  for (GameObject* link : links) {
    SCOPED_TRACE(link->name);
    EXPECT_LT(link->transform().position().y, 1.5f) << "the chain came down";
    EXPECT_LT(Math::Magnitude(link->GetComponent<Rigidbody>()->velocity()), 0.05f);
  }
}

// Two overlapping boxes linked by a joint: by default they pass through each other silently;
// with enableCollision they touch (and report it).
TEST_F(JointsTest, LinkedBodiesDoNotCollideUnlessAsked) {
  for (bool collide : {false, true}) {
    SCOPED_TRACE(collide);
    GameObject* a = Box("A", {0, 5, 0}, {1, 1, 1});
    a->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* log = a->AddComponent<ContactLog>();
    GameObject* b = Box("B", {0.5f, 5, 0}, {1, 1, 1});
    b->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* cone = b->AddComponent<ConeTwistJoint>();
    cone->SetConnectedBody(a->GetComponent<Rigidbody>());
    cone->SetEnableCollision(collide);
    Steps(10);
    EXPECT_EQ(log->Count("CollisionEnter B"), collide ? 1 : 0);
    world.DestroyImmediate(a);
    world.DestroyImmediate(b);
  }
}

TEST_F(JointsTest, JointWithoutABodyOnItsObjectLinksNothing) {
  GameObject* loose = Box("Loose", {0, 5, 0}, {1, 1, 1});
  auto* hinge = loose->AddComponent<HingeJoint>();
  Steps(3);
  EXPECT_FALSE(hinge->IsLinked());
  loose->AddComponent<Rigidbody>();
  Steps(3);
  EXPECT_TRUE(hinge->IsLinked()) << "links once the body arrives";
}

}  // namespace
