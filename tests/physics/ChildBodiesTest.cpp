// Bodies on objects below other bodies' objects (ragdoll limbs under a character): dynamic ones
// end where their own bodies are whatever the order they joined in; kinematic ones follow the
// transforms their parents and animation give them.
#include "PhysicsTestKit.h"

using namespace physics_test;

namespace {
class ChildBodiesTest : public PhysicsTest {
 protected:
  // A falling parent ball with a floating child ball 3 units to its side; `childFirst` makes the
  // child's body join the world before its parent's.
  void FallingParentAndFloatingChild(bool childFirst, GameObject*& parent, GameObject*& child) {
    parent = GameObject::Create("Parent");
    parent->transform().SetPosition({0, 10, 0});
    parent->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto detached = GameObject::CreateDetached("Child");
    detached->transform().SetLocalPosition({3, 0, 0});
    detached->AddComponent<SphereCollider>()->SetRadius(0.5f);
    child = parent->AddChild(std::move(detached));
    if (childFirst) child->AddComponent<Rigidbody>()->SetUseGravity(false);
    parent->AddComponent<Rigidbody>();
    if (!childFirst) child->AddComponent<Rigidbody>()->SetUseGravity(false);
  }
  // Where the physics world has the collider: the top of a ball found by a ray from above.
  static float TopSeenByRay(const Vector3& above) {
    RaycastHit hit;
    if (!Physics::Raycast(above, Math::Down, hit, 100.0f)) return -1000.0f;
    return hit.point.y;
  }
};

TEST_F(ChildBodiesTest, DynamicChildKeepsItsOwnPoseWhileItsParentFalls) {
  for (bool childFirst : {true, false}) {
    SCOPED_TRACE(childFirst ? "child joined first" : "parent joined first");
    GameObject *parent = nullptr, *child = nullptr;
    FallingParentAndFloatingChild(childFirst, parent, child);
    Steps(50);
    EXPECT_LT(parent->transform().position().y, 6.0f) << "the parent fell";
    EXPECT_NEAR(child->transform().position().y, 10.0f, 1e-3f) << "the floating child stayed";
    EXPECT_NEAR(child->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(TopSeenByRay({3, 20, 0}), 10.5f, 1e-3f) << "its body is where its object is";
    world.DestroyImmediate(parent);
  }
}

// Which body a collider belongs to is looked up again only after a new parent or a body's arrival
// or departure; a collider moved under a body's object, after many steps in which nothing moved,
// must become part of that body (the body then lands on it), and static again when moved out.
TEST_F(ChildBodiesTest, AColliderGivenANewParentAfterQuietStepsJoinsAndLeavesTheBodyAboveIt) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* carrier = GameObject::Create("Carrier");
  carrier->transform().SetPosition({0, 10, 0});
  carrier->AddComponent<SphereCollider>()->SetRadius(0.5f);
  Rigidbody* body = carrier->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* stone = Box("Stone", {0, 7, 0}, {1, 1, 1});  // hangs 3 below the carrier once it is carried
  GameObject* shelf = GameObject::Create("Shelf");
  Steps(20);

  stone->transform().SetParent(&carrier->transform(), true);
  Steps(1);
  body->SetVelocity({0, -5, 0});
  Steps(150);
  // Carried as a static collider instead, the stone would sink into the ground with the ball.
  EXPECT_GT(stone->transform().position().y, 0.4f) << "the stone, a part of the body, landed on the ground";
  EXPECT_GT(carrier->transform().position().y, 3.4f) << "the body rests on its stone";

  stone->transform().SetParent(&shelf->transform(), true);
  stone->transform().SetPosition({5, 2, 0});  // out of the ball's way
  Steps(1);
  body->SetVelocity({0, -5, 0});
  Steps(100);
  EXPECT_LT(carrier->transform().position().y, 1.5f) << "without the stone the ball comes down to the ground";
  EXPECT_EQ(stone->transform().position(), Vector3(5, 2, 0)) << "the stone, static again, stays where it was put";
}

// A chain of three dynamic bodies, each object the child of the one before, falls onto the
// ground: each rests on the ground at its own place, its transform where its body is.
TEST_F(ChildBodiesTest, NestedDynamicBodiesEachRestWhereTheirBodiesAre) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 10});
  // Joined deepest first, the order that used to leave children carried by their parents.
  std::vector<GameObject*> chain;
  GameObject* root = GameObject::Create("Level0");
  root->transform().SetPosition({0, 2, 0});
  chain.push_back(root);
  for (int i = 1; i < 3; ++i) {
    auto o = GameObject::CreateDetached("Level" + std::to_string(i));
    o->transform().SetLocalPosition({2, 1.0f, 0});
    chain.push_back(chain.back()->AddChild(std::move(o)));
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->AddComponent<SphereCollider>()->SetRadius(0.5f);
    (*it)->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  }
  Steps(150);
  for (size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(chain[i]->name);
    Vector3 p = chain[i]->transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f) << "resting on the ground";
    EXPECT_NEAR(p.x, 2.0f * static_cast<float>(i), 0.02f);
    EXPECT_NEAR(TopSeenByRay({p.x, 20, 0}), 1.0f, 0.02f);
  }
}

// A kinematic limb under an animated bone under a moving root: each step its body is where the
// transforms put it, so a ray finds it there and a ball lying on it is carried up.
TEST_F(ChildBodiesTest, KinematicChildFollowsItsAnimatedTransform) {
  GameObject* root = GameObject::Create("Root");
  auto bone = GameObject::CreateDetached("Bone");
  GameObject* boneObject = root->AddChild(std::move(bone));
  auto limb = GameObject::CreateDetached("Limb");
  limb->transform().SetLocalPosition({0, 0, 0});
  limb->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
  limb->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* limbObject = boneObject->AddChild(std::move(limb));
  GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.5f);
  Steps(20);
  ASSERT_NEAR(ball->transform().position().y, 0.6f, 0.02f) << "resting on the limb";

  for (int i = 1; i <= 50; ++i) {
    root->transform().SetPosition({0.01f * static_cast<float>(i), 0, 0});     // the root runs
    boneObject->transform().SetLocalPosition({0, 0.02f * static_cast<float>(i), 0});  // the clip lifts
    Steps(1);
    float limbTop = limbObject->transform().position().y + 0.1f;
    ASSERT_NEAR(TopSeenByRay({0.01f * static_cast<float>(i) + 0.8f, 20, 0.8f}), limbTop, 1e-3f) << "step " << i;
  }
  EXPECT_NEAR(ball->transform().position().y, 1.0f + 0.6f, 0.05f) << "carried up by the limb";
}

}  // namespace
