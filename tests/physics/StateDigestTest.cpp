// The state digest: what it covers (transforms, body velocities, shown meshes, the order of
// objects), the precision it rounds to, and a value that must not drift between builds.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestKit.h"
#include "engine/MeshFilter.h"
#include "engine/physics/StateDigest.h"

namespace {

using physics_test::PhysicsTest;

class StateDigestTest : public PhysicsTest {
 protected:
  // A floor showing a small strip mesh, a ball above it and a marker with a child.
  void Build() {
    floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    strip = physics_test::GroundStrip(-1, 1, 0, 0.5f);
    floor->AddComponent<MeshFilter>()->SetMesh(strip);
    ball = Ball("Ball", {0, 2, 0}, 0.5f);
    marker = GameObject::Create("Marker");
    child = GameObject::Create("Child");
    child->transform().SetParent(&marker->transform(), false);
    child->transform().SetLocalPosition({0.25f, 0.5f, 0.75f});
  }
  GameObject *floor = nullptr, *ball = nullptr, *marker = nullptr, *child = nullptr;
  MeshPtr strip;
};

TEST_F(StateDigestTest, ChangesWithEveryPartOfTheStateAndOnlyBeyondItsPrecision) {
  Build();
  const uint64_t base = StateDigest(world);
  EXPECT_EQ(StateDigest(world), base);

  struct Case {
    const char* what;
    std::function<void()> change, undo;
    bool changes;
  };
  const Vector3 p = child->transform().localPosition();
  const std::vector<Case> cases = {
      {"a child's position", [&] { child->transform().SetLocalPosition(p + Vector3(0.001f, 0, 0)); },
       [&] { child->transform().SetLocalPosition(p); }, true},
      {"a move below 1e-4", [&] { child->transform().SetLocalPosition(p + Vector3(0.00001f, 0, 0)); },
       [&] { child->transform().SetLocalPosition(p); }, false},
      {"a rotation", [&] { marker->transform().SetLocalEulerAngles({0, 1, 0}); },
       [&] { marker->transform().SetLocalRotation(Math::Identity); }, true},
      {"a scale", [&] { marker->transform().SetLocalScale({1, 1, 2}); },
       [&] { marker->transform().SetLocalScale({1, 1, 1}); }, true},
      {"a velocity", [&] { ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 1}); },
       [&] { ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0}); }, true},
      {"a spin", [&] { ball->GetComponent<Rigidbody>()->SetAngularVelocity({1, 0, 0}); },
       [&] { ball->GetComponent<Rigidbody>()->SetAngularVelocity({0, 0, 0}); }, true},
      {"a dug mesh vertex",
       [&] {
         auto v = strip->vertices();
         v[3].y -= 0.01f;
         strip->SetVertices(v);
       },
       [&] {
         auto v = strip->vertices();
         v[3].y += 0.01f;
         strip->SetVertices(v);
       },
       true},
      {"a deactivated object", [&] { child->SetActive(false); }, [&] { child->SetActive(true); }, true},
      {"a renamed object", [&] { child->name = "Kid"; }, [&] { child->name = "Child"; }, true},
  };
  for (const Case& c : cases) {
    c.change();
    if (c.changes)
      EXPECT_NE(StateDigest(world), base) << c.what;
    else
      EXPECT_EQ(StateDigest(world), base) << c.what;
    c.undo();
    EXPECT_EQ(StateDigest(world), base) << "undoing " << c.what;
  }

  // Negative zero is zero.
  marker->transform().SetLocalPosition({-0.0f, 0, -0.0f});
  EXPECT_EQ(StateDigest(world), base);
  // The order of objects counts: the same objects in another order are another state.
  child->transform().SetParent(nullptr, true);
  uint64_t childLast = StateDigest(world);
  EXPECT_NE(childLast, base);
}

TEST_F(StateDigestTest, IsTheSameValueInEveryBuild) {
  Build();
  // Recorded once; a change here means digests printed by older builds no longer compare.
  EXPECT_EQ(DigestHex(0x0123456789abcdefull), "0123456789abcdef");
  EXPECT_EQ(DigestHex(StateDigest(world)), "b6e103d94fa11b10");
}

}  // namespace
