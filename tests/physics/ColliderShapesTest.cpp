// What game code reads off colliders: world bounds, closest points, the attached body.
#include "ExpectVector.h"
#include "PhysicsTestKit.h"

using namespace physics_test;

namespace {
class ColliderShapesTest : public PhysicsTest {};

// Each shape is read right after its setters with no Steps between, so bounds must come from the
// current transform and shape settings, not from the last physics step.
TEST_F(ColliderShapesTest, BoundsFollowTheObjectsPoseAndScale) {
  GameObject* boxObject = GameObject::Create("Box");
  boxObject->transform().SetPosition({1, 2, 3});
  boxObject->transform().SetEulerAngles({0, 90, 0});  // x and z swap
  boxObject->transform().SetLocalScale({2, 1, 1});
  auto* box = boxObject->AddComponent<BoxCollider>();
  box->SetSize({1, 2, 3});
  box->SetCenter({0.5f, 0, 0});  // 1 unit along the object's scaled x, which now points along -z
  // Scale comes first, then the turn: size {1, 2, 3} scales to {2, 2, 3} and the quarter turn
  // swaps x and z to {3, 2, 2}. The centre offset 0.5 becomes 1 along -z, taking {1, 2, 3} to {1,
  // 2, 2}.
  Bounds b = box->bounds();
  ExpectNear(b.center, {1, 2, 2});
  ExpectNear(b.size(), {3, 2, 2});

  GameObject* sphereObject = GameObject::Create("Sphere");
  sphereObject->transform().SetLocalScale({1, 3, 2});
  auto* sphere = sphereObject->AddComponent<SphereCollider>();
  sphere->SetRadius(0.5f);
  // The largest scale is 3, so the radius is 0.5 * 3 = 1.5 and the box is 3 wide on every axis,
  // even along the unscaled x.
  ExpectNear(sphere->bounds().size(), {3, 3, 3});  // the radius scales with the largest axis

  GameObject* capsuleObject = GameObject::Create("Capsule");
  capsuleObject->transform().SetPosition({0, 1, 0});
  auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.25f);
  capsule->SetHeight(2);
  capsule->SetDirection(0);
  // The height counts the caps: 2 along x in all, and twice the radius, 0.5, across.
  ExpectNear(capsule->bounds().size(), {2, 0.5f, 0.5f});
  capsule->SetHeight(0.2f);  // shorter than its two caps: a ball
  ExpectNear(capsule->bounds().size(), {0.5f, 0.5f, 0.5f});
  ExpectNear(capsule->bounds().center, {0, 1, 0});

  GameObject* meshObject = GameObject::Create("Mesh");
  meshObject->transform().SetPosition({10, 0, 0});
  auto* mesh = meshObject->AddComponent<MeshCollider>();
  mesh->SetSharedMesh(GroundStrip(-1, 1, 0.5f, 0.5f));
  Bounds mb = mesh->bounds();
  // The strip is flat, so min and max share y = 0.5: the bounds may have no thickness added.
  ExpectNear(mb.min(), {9, 0.5f, -1});
  ExpectNear(mb.max(), {11, 0.5f, 1});
}

// The three colliders share one object at the origin and overlap, yet each query must answer for
// its own shape alone.
TEST_F(ColliderShapesTest, ClosestPointIsOnTheSurfaceOrThePointItselfInside) {
  GameObject* o = GameObject::Create("Shapes");
  o->transform().SetPosition({0, 0, 0});
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize({2, 2, 2});
  auto* sphere = o->AddComponent<SphereCollider>();
  sphere->SetRadius(1);
  auto* capsule = o->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  // With radius 0.5 the straight part runs from y = -1 to 1 and the caps end at 1.5, which the
  // last two cases rely on.
  capsule->SetHeight(3);
  struct Case {
    Collider* collider;
    Vector3 query, expected;
  };
  const Case cases[] = {
      {box, {5, 0.5f, 0}, {1, 0.5f, 0}},
      {box, {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f}},
      {box, {3, 3, 0}, {1, 1, 0}},
      {sphere, {0, 4, 0}, {0, 1, 0}},
      {sphere, {0.1f, 0, 0}, {0.1f, 0, 0}},
      {capsule, {2, 0.5f, 0}, {0.5f, 0.5f, 0}},  // beside the straight part
      {capsule, {0, 9, 0}, {0, 1.5f, 0}},       // beyond the top cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collider->TypeName() + " " + std::to_string(c.query.x) + "," + std::to_string(c.query.y));
    ExpectNear(c.collider->ClosestPoint(c.query), c.expected);
  }
  ExpectNear(box->ClosestPointOnBounds({0, -7, 0}), {0, -1, 0});

  GameObject* ground = GameObject::Create("Ground");
  auto* mesh = ground->AddComponent<MeshCollider>();
  mesh->SetSharedMesh(GroundStrip(-1, 1, 0, 0.5f));
  ExpectNear(mesh->ClosestPoint({0.3f, 2, 0.2f}), {0.3f, 0, 0.2f});
  // Past the rim and below the sheet: x is clamped from 3 to 1 and y comes up to 0, so the surface
  // answers from underneath too.
  ExpectNear(mesh->ClosestPoint({3, -1, 0}), {1, 0, 0});
}

TEST_F(ColliderShapesTest, AttachedBodyIsTheNearestOneAbove) {
  GameObject* root = GameObject::Create("Root");
  Rigidbody* outer = root->AddComponent<Rigidbody>();
  auto arm = GameObject::CreateDetached("Arm");
  auto* armCollider = arm->AddComponent<BoxCollider>();
  auto hand = GameObject::CreateDetached("Hand");
  Rigidbody* inner = hand->AddComponent<Rigidbody>();
  auto* handCollider = hand->AddComponent<SphereCollider>();
  // The move empties `arm`, so the hand must be added through the returned armObject. The collider
  // and body pointers taken earlier still point at the same components.
  GameObject* armObject = root->AddChild(std::move(arm));
  armObject->AddChild(std::move(hand));
  GameObject* loose = Box("Loose", {5, 0, 0}, {1, 1, 1});
  EXPECT_EQ(armCollider->attachedRigidbody(), outer);
  EXPECT_EQ(handCollider->attachedRigidbody(), inner);
  EXPECT_EQ(loose->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // Without its own body the hand belongs to the outer one.
  world.DestroyImmediate(inner);
  EXPECT_EQ(handCollider->attachedRigidbody(), outer);
  Steps(1);
  RaycastHit hit;
  // Arm and hand both sit on the ray's path and now both belong to the outer body, so the expected
  // body is the same whichever is hit first.
  ASSERT_TRUE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, hit));
  EXPECT_EQ(hit.rigidbody, outer);
}

}  // namespace
