// Rays, sweeps and overlaps: one hit per collider, nearest first, colliders overlapped at the
// start of a sweep included, layer masks and trigger choice honoured.
#include "PhysicsTestKit.h"

using namespace physics_test;

namespace {
// Places named boxes, balls and a mesh strip in the fixture's fresh world, then checks which
// colliders each ray, sweep and overlap reports and with what distance, point and normal. Most
// checks turn the hits into object names and compare whole lists, so a missing, repeated or
// misplaced hit fails as surely as a wrong one. Queries run straight after the objects are
// created; only the last test steps the world first, because it is about transforms that change
// after a step.
class QueriesTest : public PhysicsTest {};

// Keeps the order and any repeats of the hits, so comparing the result checks sorting and one hit
// per collider at once.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.collider->gameObject()->name);
  return out;
}

TEST_F(QueriesTest, RayFindsTheNearestColliderAndAllOfThem) {
  Box("Near", {2, 0, 0}, {1, 1, 1});
  Box("Far", {5, 0, 0}, {1, 1, 1});
  Box("Aside", {3, 5, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));  // before any step
  EXPECT_EQ(hit.collider->gameObject()->name, "Near");
  // A box of size 1 centred at x = 2 spans 1.5 to 2.5, so the ray enters through the face at 1.5,
  // whose normal points back along -x.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  // Box() adds no Rigidbody, so the hit has no body and its transform is the collider's own.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &hit.collider->transform());
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (std::vector<std::string>{"Near", "Far"}));
  // Far's front face is at x = 4.5, beyond the limit of 3; Near's at 1.5 is within it.
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 3.0f)), std::vector<std::string>{"Near"});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
  // A ray that starts inside a collider does not see it.
  EXPECT_EQ(Names(Physics::RaycastAll({2, 0, 0}, {1, 0, 0})), std::vector<std::string>{"Far"});
}

// The body sits on the root and the collider on its child: the hit must name the child's collider
// but the root's body and transform.
TEST_F(QueriesTest, HitOnABodyNamesTheBodyAndItsTransform) {
  GameObject* root = GameObject::Create("Root");
  root->transform().SetPosition({3, 0, 0});
  Rigidbody* body = root->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  auto part = GameObject::CreateDetached("Part");
  part->AddComponent<SphereCollider>();
  root->AddChild(std::move(part));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Part");
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.transform, &root->transform());
}

// The yes-or-no ray stops at the first hit its filter takes; whatever the filter turns away on the
// way (a trigger, a body's part on another layer, ground seen from below) it must answer as the
// full list does.
TEST_F(QueriesTest, TheYesOrNoRayAnswersAsTheFullListUnderEveryFilter) {
  Box("Zone", {2, 0, 0}, {1, 1, 1}, true);
  GameObject* root = GameObject::Create("Body");
  root->transform().SetPosition({4, 0, 0});
  root->AddComponent<Rigidbody>()->SetUseGravity(false);
  auto near = GameObject::CreateDetached("Near part");
  near->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 1});
  near->layer = 8;
  auto far = GameObject::CreateDetached("Far part");
  far->transform().SetLocalPosition({1, 0, 0});
  far->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 1});
  far->layer = 9;
  root->AddChild(std::move(near));
  root->AddChild(std::move(far));
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshCollider>()->SetSharedMesh(GroundStrip(6, 10, 0, 0.5f));
  ground->layer = 10;

  using Q = QueryTriggerInteraction;
  struct Ray {
    Vector3 from, direction;
    float length;
  };
  // Along x through the zone and both parts; up through the ground from below, down onto it.
  const Ray rays[] = {{{0, 0, 0}, {1, 0, 0}, 100}, {{0, 0, 0}, {1, 0, 0}, 4.2f}, {{0, 0, 0}, {1, 0, 0}, 2.6f},
                      {{8, -1, 0}, {0, 1, 0}, 5}, {{8, 1, 0}, {0, -1, 0}, 5}, {{8, 1, 0}, {0, -1, 0}, 0.5f}};
  const int masks[] = {Physics::AllLayers, 1 << 8, 1 << 9, 1 << 10, (1 << 9) | (1 << 10), 1, 0};
  int yes = 0;
  for (const Ray& r : rays)
    for (int mask : masks)
      for (Q q : {Q::Ignore, Q::Collide}) {
        SCOPED_TRACE(testing::Message() << "ray from " << r.from.x << ", " << r.from.y << " mask " << mask);
        bool listed = !Physics::RaycastAll(r.from, r.direction, r.length, mask, q).empty();
        EXPECT_EQ(Physics::Raycast(r.from, r.direction, r.length, mask, q), listed);
        yes += listed;
      }
  EXPECT_GT(yes, 10);
  EXPECT_LT(yes, 60);  // the table holds misses too
}

// Four boxes stand in a row along x, so for each mask and trigger choice the ray, both sweeps and
// the overlap must all give the same list.
TEST_F(QueriesTest, LayerMasksAndTriggerChoiceFilterEveryQuery) {
  GameObject* ground = Box("Ground", {2, 0, 0}, {1, 1, 1});
  ground->layer = 9;
  GameObject* player = Box("Player", {4, 0, 0}, {1, 1, 1});
  player->layer = 8;
  Box("Zone", {6, 0, 0}, {1, 1, 1}, true);
  GameObject* hidden = Box("Hidden", {8, 0, 0}, {1, 1, 1});
  hidden->layer = 2;  // "Ignore Raycast"

  using Q = QueryTriggerInteraction;
  struct Case {
    int mask;
    Q triggers;
    std::vector<std::string> expected;
  };
  const int groundOnly = LayerMask::GetMask("Ground");
  const Case cases[] = {
      {Physics::DefaultRaycastLayers(), Q::UseGlobal, {"Ground", "Player", "Zone"}},
      {Physics::AllLayers, Q::Ignore, {"Ground", "Player", "Hidden"}},
      {groundOnly, Q::Collide, {"Ground"}},
      {LayerMask::GetMask("Player", "Default"), Q::Collide, {"Player", "Zone"}},
      {0, Q::Collide, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, c.mask, c.triggers)), c.expected);
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.2f, {1, 0, 0}, 100, c.mask, c.triggers)), c.expected);
    EXPECT_EQ(Names(Physics::BoxCastAll({0, 0, 0}, Vector3(0.2f), {1, 0, 0}, Math::Identity, 100, c.mask, c.triggers)),
              c.expected);
    std::vector<std::string> overlapped;
    // The sphere spans x = 0 to 10 and reaches all four boxes. Player and Zone lie nearer its
    // centre than Ground does, so the expected order is the order of creation, not of distance.
    for (Collider* col : Physics::OverlapSphere({5, 0, 0}, 5.0f, c.mask, c.triggers))
      overlapped.push_back(col->gameObject()->name);
    EXPECT_EQ(overlapped, c.expected);
  }
  // Switched only after the loop, because the first case uses UseGlobal and expects the trigger
  // Zone to be hit.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (std::vector<std::string>{"Ground", "Player"}));
}

TEST_F(QueriesTest, SweepsReportCollidersOverlappedAtTheStart) {
  Box("Under", {0, 0, 0}, {2, 1, 2});           // the sphere starts inside it
  Box("Touching", {0.9f, 0.5f, 0}, {1, 1, 1});  // the sphere starts overlapping it
  Box("Ahead", {0, 0, 5}, {2, 2, 1});
  Box("Behind", {0, 0, -5}, {2, 2, 1});
  GameObject* ball = Ball("Body", {-0.6f, 0.9f, 0}, 0.3f);  // a body the sphere starts in
  ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
  auto hits = Physics::SphereCastAll({0, 0.5f, 0}, 0.5f, {0, 0, 1}, 100);
  // The first three all have distance 0, so distance cannot order them; they are expected in order
  // of creation. Behind is absent because the sweep moves away from it.
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"Under", "Touching", "Body", "Ahead"}));
  EXPECT_EQ(hits[2].rigidbody, ball->GetComponent<Rigidbody>());
  // A collider overlapped at the start has no point of first contact: it reports distance 0, a
  // zero point and a normal opposite to the sweep direction.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hits[i].distance, 0.0f);
    EXPECT_EQ(hits[i].point, Vector3(0.0f));
    EXPECT_EQ(hits[i].normal, Vector3(0, 0, -1));
  }
  EXPECT_NEAR(hits[3].distance, 5 - 0.5f - 0.5f, 1e-3f);
  EXPECT_NEAR(hits[3].normal.z, -1.0f, 1e-3f);

  // The bomb's search: a huge box that overlaps everything where it starts.
  auto all = Physics::BoxCastAll({0, 0, 0}, Vector3(1000), {0, 1, 0}, Math::Identity, 100);
  // The four boxes and Body; Behind counts this time because the start box already covers it.
  EXPECT_EQ(all.size(), 5u);

  // A sphere that fits in the gap between colliders touches nothing.
  EXPECT_TRUE(Physics::SphereCastAll({0, 10, 0}, 0.5f, {0, 1, 0}, 100).empty());
  RaycastHit first;
  ASSERT_TRUE(Physics::SphereCast({0, 0.5f, 0}, 0.5f, {0, 0, 1}, first, 100));
  EXPECT_EQ(first.collider->gameObject()->name, "Under");
}

TEST_F(QueriesTest, SweepsHitMeshGround) {
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshCollider>()->SetSharedMesh(GroundStrip(-3, 3, 0, 0.5f));
  // The characters' ground test: a sphere swept down from inside the capsule.
  auto hits = Physics::SphereCastAll({0, 0.5f, 0}, 0.2f, {0, -1, 0}, 0.4f);
  // The sphere comes down at x = 0, on the edge shared by two quads of the strip, and still gives
  // a single hit.
  ASSERT_EQ(Names(hits), std::vector<std::string>{"Ground"});
  // The sphere's lowest point starts at 0.5 - 0.2 = 0.3 above the ground. The next sweep, only 0.2
  // long, stops 0.1 short.
  EXPECT_NEAR(hits[0].distance, 0.3f, 1e-3f);
  EXPECT_TRUE(Physics::SphereCastAll({0, 0.5f, 0}, 0.2f, {0, -1, 0}, 0.2f).empty());
  // A sphere resting in the surface is overlapping at the start.
  auto resting = Physics::SphereCastAll({0, 0.15f, 0}, 0.2f, {0, -1, 0}, 0.1f);
  ASSERT_EQ(resting.size(), 1u);
  EXPECT_EQ(resting[0].distance, 0.0f);
}

TEST_F(QueriesTest, QueriesSeeTransformsAsOfTheLastStepUnlessSynced) {
  GameObject* box = Box("Box", {2, 0, 0}, {1, 1, 1});
  Steps(1);
  // Nothing steps after this move, so the first ray still finds the box at y = 0 until
  // SyncTransforms passes the new position on.
  box->transform().SetPosition({2, 10, 0});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {1, 0, 0}));
}

// Bullet is only told about objects that moved; a move of an ancestor, a new parent or a body's
// own object must each count as one, however many steps left the collider alone before.
TEST_F(QueriesTest, CollidersMovedThroughTheirAncestorsAreSyncedAfterStepsUntouched) {
  GameObject* holder = GameObject::Create("holder");
  GameObject* box = Box("Box", {2, 0, 0}, {1, 1, 1});
  box->transform().SetParent(&holder->transform());
  GameObject* other = GameObject::Create("other");
  other->transform().SetPosition({0, -20, 0});
  GameObject* platform = Box("Platform", {-2, 0, 0}, {1, 1, 1});
  platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
  platform->transform().SetParent(&holder->transform());
  Steps(5);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));

  holder->transform().SetPosition({0, 10, 0});  // both ride up with their holder
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {1, 0, 0}));
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {-1, 0, 0}));
  Steps(3);

  box->transform().SetParent(&other->transform(), false);  // its local pose under a new parent
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {1, 0, 0}));
  EXPECT_TRUE(Physics::Raycast({0, -20, 0}, {1, 0, 0}));
  other->transform().SetLocalRotation(Math::Euler({0, 180, 0}));  // swings it to the other side
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, -20, 0}, {1, 0, 0}));
  EXPECT_TRUE(Physics::Raycast({0, -20, 0}, {-1, 0, 0}));
}

}  // namespace
