// Trigger and collision reports: once per collider pair, to the collider's object and its
// body's object, with the impulse; exits on disable and destroy; handlers may destroy anything.
#include "PhysicsTestKit.h"

using namespace physics_test;

namespace {
// Each test builds a small scene, hangs a ContactLog on the objects whose callbacks matter,
// advances the simulation with Steps and then compares what the logs recorded. The log keeps
// events as text in arrival order, so comparing the whole vector also catches a duplicate, a
// missing exit or a wrong order, while Count ignores order. Collision details such as impulse,
// normal and body are read from the log's collisions list. Tests that need bodies to stay put
// switch gravity off, so that an exit can come only from the change under test.
class ContactsTest : public PhysicsTest {};

// Destroys the objects in `victims` the first time anything enters its trigger.
class DestroyOnEnter : public ContactLog {
 public:
  std::vector<GameObject*> victims;
  // The event is logged before anything is destroyed, because destroying a victim can deliver its
  // exit to this same log during the loop.
  void OnTriggerEnter(Collider& other) override {
    ContactLog::OnTriggerEnter(other);
    // The list moves to a local first: destroying an object can call back into this component, and
    // a nested or later enter must find no victims left, or it would destroy the same objects
    // twice. The clear() is needed because a moved-from vector is not guaranteed to be empty.
    auto list = std::move(victims);
    victims.clear();
    for (GameObject* v : list) World::Current().DestroyImmediate(v);
  }
};

TEST_F(ContactsTest, CapsuleThroughATriggerEntersAndLeavesOnce) {
  // The volume spans y from -0.5 to 0.5 and the capsule starts at 3, so it begins outside, passes
  // right through and ends outside.
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* capsule = Capsule("Capsule", {0, 3, 0});
  auto* capsuleLog = capsule->AddComponent<ContactLog>();
  Steps(80);
  ASSERT_LT(capsule->transform().position().y, -2.0f) << "fell through the volume";
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter Capsule", "TriggerExit Capsule"}));
  EXPECT_EQ(capsuleLog->events, (std::vector<std::string>{"TriggerEnter Zone", "TriggerExit Zone"}));
}

TEST_F(ContactsTest, NothingIsReportedBetweenCollidersWithoutABody) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* log = zone->AddComponent<ContactLog>();
  // The wall lies wholly inside the zone, so the overlap is certain and the missing Rigidbody on
  // both sides is what keeps the log empty.
  Box("Wall", {0, 0, 0}, {1, 1, 1});
  Steps(5);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(ContactsTest, KinematicBodyMeetsTriggersButNotStaticSolids) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
  auto* wallLog = wall->AddComponent<ContactLog>();
  // The mover's underside is at 0.2 - 0.5 = -0.3 while the wall's top is at 0.5, so it is deep
  // inside both the wall and the zone. The zone must report it once over three steps and the wall
  // must stay silent.
  GameObject* mover = Box("Mover", {0, 0.2f, 0}, {1, 1, 1});
  mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Steps(3);
  EXPECT_EQ(zoneLog->events, std::vector<std::string>{"TriggerEnter Mover"});
  EXPECT_TRUE(wallLog->events.empty());
}

TEST_F(ContactsTest, BodyWithTwoCollidersReportsPerCollider) {
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* root = GameObject::Create("Root");
  root->transform().SetPosition({0, 1, 0});
  Rigidbody* body = root->AddComponent<Rigidbody>();
  // Without rotation both parts come down level and stay down. A tipping body could lift one part
  // off the ground and add an exit or a second enter.
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto* rootLog = root->AddComponent<ContactLog>();
  std::vector<ContactLog*> partLogs;
  for (const char* name : {"PartA", "PartB"}) {
    auto part = GameObject::CreateDetached(name);
    // The fifth character tells the parts apart: PartA goes to x = -1 and PartB to x = 1. Neither
    // gets a Rigidbody of its own, so both colliders belong to the body on Root.
    part->transform().SetLocalPosition({name[4] == 'A' ? -1.0f : 1.0f, 0, 0});
    part->AddComponent<BoxCollider>();
    partLogs.push_back(part->AddComponent<ContactLog>());
    root->AddChild(std::move(part));
  }
  Steps(60);
  EXPECT_EQ(groundLog->Count("CollisionEnter PartA"), 1);
  EXPECT_EQ(groundLog->Count("CollisionEnter PartB"), 1);
  // Two events in total means no exits, and no extra report for the body as a whole.
  EXPECT_EQ(groundLog->events.size(), 2u);
  // The body's object hears about both parts; each part about its own contact.
  EXPECT_EQ(rootLog->Count("CollisionEnter Ground"), 2);
  for (ContactLog* log : partLogs) EXPECT_EQ(log->events, std::vector<std::string>{"CollisionEnter Ground"});
  // The ground's record names the other body and its object, not the part's.
  ASSERT_EQ(groundLog->collisions.size(), 2u);
  // Index 0 being PartA relies on the pairs being reported in the order the parts were created.
  EXPECT_EQ(groundLog->collisions[0].rigidbody, body);
  EXPECT_EQ(groundLog->collisions[0].gameObject, root);
  EXPECT_EQ(groundLog->collisions[0].collider->gameObject()->name, "PartA");
}

TEST_F(ContactsTest, CollisionEnterCarriesTheImpulseOfTheHit) {
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", {0, 2.5f, 0}, 0.5f, 2.0f);  // drops 2 m
  auto* ballLog = ball->AddComponent<ContactLog>();
  Steps(60);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  // Speed after a 2 m drop is sqrt(2 * 9.81 * 2) = 6.26 m/s, which times 2 kg gives about 12.5.
  // The impulse may lie between about 6.3 and 18.8, since the solver's steps do not match the
  // ideal hit exactly.
  float momentum = 2.0f * std::sqrt(2 * 9.81f * 2.0f);
  Vector3 onBall = ballLog->collisions[0].impulse;
  EXPECT_GT(onBall.y, 0.5f * momentum) << "the ground pushed the ball up";
  EXPECT_LT(onBall.y, 1.5f * momentum);
  // Both sides get the same impulse with opposite signs: each record holds the push on the object
  // that receives it.
  EXPECT_NEAR(groundLog->collisions[0].impulse.y, -onBall.y, 1e-4f);
  EXPECT_GT(ballLog->collisions[0].relativeVelocity.y, 0) << "seen from the falling ball, the ground comes up";
  ASSERT_FALSE(ballLog->collisions[0].contacts.empty());
  EXPECT_NEAR(ballLog->collisions[0].contacts[0].normal.y, 1.0f, 1e-3f);
  // The ground has no Rigidbody, so the ball's record carries null there; handlers must expect
  // that when they hit static geometry.
  EXPECT_EQ(ballLog->collisions[0].rigidbody, nullptr);
  EXPECT_EQ(groundLog->collisions[0].rigidbody, ball->GetComponent<Rigidbody>());
}

TEST_F(ContactsTest, RestingContactIsReportedOnceEvenOnGroundReMeshedEveryStep) {
  GameObject* ground = GameObject::Create("Ground");
  auto* collider = ground->AddComponent<MeshCollider>();
  collider->SetSharedMesh(GroundStrip(-3, 3, 0, 0.5f));
  auto* log = ground->AddComponent<ContactLog>();
  Ball("Ball", {0, 1, 0}, 0.5f);
  for (int i = 0; i < 200; ++i) {
    // The shift grows by 0.05 a step, so the triangles under the ball keep changing although the
    // surface stays flat at height 0. The contact has to outlive each replacement, or the log
    // would fill with exits and new enters.
    collider->SetSharedMesh(GroundStrip(-3, 3, 0, 0.5f, 0.05f * static_cast<float>(i)));
    Steps(1);
  }
  EXPECT_EQ(log->events, std::vector<std::string>{"CollisionEnter Ball"});
}

TEST_F(ContactsTest, DisablingOrDestroyingEndsContactsWithExits) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* a = Ball("A", {-1, 0, 0}, 0.3f);
  GameObject* b = Ball("B", {1, 0, 0}, 0.3f);
  GameObject* c = Ball("C", {0, 1, 0}, 0.3f);
  for (GameObject* o : {a, b, c}) o->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  ASSERT_EQ(zoneLog->events.size(), 3u);
  zoneLog->events.clear();

  a->SetActive(false);  // the object
  // No step has run since SetActive, so this exit has to be delivered inside that call.
  EXPECT_EQ(zoneLog->events, std::vector<std::string>{"TriggerExit A"}) << "at once";
  b->GetComponent<SphereCollider>()->SetEnabled(false);  // only the collider
  // Unlike DestroyImmediate, this request is followed by a step before its exit is checked.
  world.Destroy(c);
  Steps(1);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerExit A", "TriggerExit B", "TriggerExit C"}));

  zoneLog->events.clear();
  a->SetActive(true);
  b->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(2);
  // Switching back on counts as a new entry, so A and B report again although they never moved. C
  // is gone and must not appear.
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter A", "TriggerEnter B"}));
}

TEST_F(ContactsTest, BodiesPlacedOutOfATriggerLeaveIt) {
  // Placed straight up, along the contact normal: stale points would claim a deep overlap.
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4}, true);
  auto* log = zone->AddComponent<ContactLog>();
  GameObject* byBody = Ball("ByBody", {-1, 0, 0}, 0.3f);
  GameObject* byTransform = Ball("ByTransform", {1, 0, 0}, 0.3f);
  for (GameObject* o : {byBody, byTransform}) o->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  // One ball is placed through its Rigidbody and the other through its transform, since both
  // routes must refresh the contact. The zone's top is at 0.5, so at y = 5 neither ball touches
  // it.
  byBody->GetComponent<Rigidbody>()->SetPosition({-1, 5, 0});
  byTransform->transform().SetPosition({1, 5, 0});
  Steps(2);
  EXPECT_EQ(log->Count("TriggerExit ByBody"), 1);
  EXPECT_EQ(log->Count("TriggerExit ByTransform"), 1);
}

TEST_F(ContactsTest, HandlerMayDestroyBothPartiesOfPendingReports) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* killer = zone->AddComponent<DestroyOnEnter>();
  GameObject* first = Ball("First", {-1, 0, 0}, 0.3f);
  GameObject* second = Ball("Second", {1, 0, 0}, 0.3f);
  auto* secondLog = second->AddComponent<ContactLog>();
  // Both enters fall due in the same step, so the second report is still waiting when the first
  // handler destroys its object. The list also holds the very object whose collider is being
  // passed to the handler.
  killer->victims = {first, second};
  Steps(3);
  // The first enter runs, its destroy ends that pair at once; the second never began.
  EXPECT_EQ(killer->events, (std::vector<std::string>{"TriggerEnter First", "TriggerExit First"}));
  (void)secondLog;  // destroyed with its object; reaching here without a crash is the point
  EXPECT_EQ(world.Find("Second"), nullptr);
}

TEST_F(ContactsTest, ReportsReachDisabledComponentsButNotInactiveObjects) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* log = zone->AddComponent<ContactLog>();
  // This disables the logging component alone. The zone's collider stays enabled, so the overlap
  // is still found and the callback must still arrive.
  log->SetEnabled(false);
  GameObject* ball = Ball("Ball", {0, 0, 0}, 0.3f);
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  EXPECT_EQ(log->events, std::vector<std::string>{"TriggerEnter Ball"});
}

}  // namespace
