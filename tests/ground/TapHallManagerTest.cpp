// The dig controller on real physics: touches, growing digs, dust thinning, haptics, the start
// gate, bonuses, starting holes and the colliders following the carved meshes.
#include <gtest/gtest.h>

#include "DigSceneKit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "ground/StartHallPoint.h"
#include "level/Bonus.h"
#include "squad/PlayerActivator.h"
#include "ui/TutorialCustomAnimation.h"

using namespace groundtest;

namespace {

// Smallest distance from `centre` to a live face point of the block (in world space).
float NearestPoint(const Block& b, const Vector3& centre) {
  // A block with no points left returns this huge start value, so a "not nearer than" check also
  // passes on a face that is carved away completely.
  float nearest = 1e9f;
  for (CustomPointData* p : b.mesh().Points) nearest = std::min(nearest, Math::Distance(p->GlobalPosition, centre));
  return nearest;
}

using TapHallManagerTest = DigScene;

// The touch lasts one frame; the idle frames after it prove that the dig keeps widening on its
// own. The nearest remaining point stands in for the hole's radius, because the press centre lies
// on the block's front plane.
TEST_F(TapHallManagerTest, ASingleFrameTapGrowsToItsFullSizeAfterTheFingerIsGone) {
  MakeCatcher();
  Block b = MakeSolidBlock({4, 3, 1});
  const Vector3 centre(0.1f, 0.05f, -0.5f);
  Touch(centre);
  // An entry in groundDatas is a dig that is still growing; it leaves the list when it reaches
  // full size.
  ASSERT_EQ(manager->groundDatas.size(), 1u);
  EXPECT_LT(NearestPoint(b, centre), 0.6f - 1e-3f) << "the first frame presses at a small radius";
  float previous = NearestPoint(b, centre);
  // Starts at 1 because the touch's own frame already counts toward the growth: 0.2 s * 60 = 12
  // frames.
  int frames = 1;
  // The cap of 100 keeps a dig that never finishes from hanging the test; the frame count below
  // then fails instead.
  while (!manager->groundDatas.empty() && frames < 100) {
    Idle();
    ++frames;
    float now = NearestPoint(b, centre);
    EXPECT_GE(now, previous - 1e-5f) << "a dig only ever widens";
    previous = now;
  }
  EXPECT_NEAR(frames, 12, 1) << "0.2 s at 60 frames a second";
  // The nearest point sits on the full radius, neither inside it nor a grid step beyond, so the
  // rim is cut along the circle.
  EXPECT_NEAR(NearestPoint(b, centre), 0.6f, 1e-4f);
  EXPECT_GT(vfx->groundDestroyRequests().count, 0u);
  EXPECT_GT(Haptics::PlayedCount(Haptics::Pattern::Light), 0);
  EXPECT_TRUE(manager->isTapedBefore);
}

TEST_F(TapHallManagerTest, AHeldDraggedFingerRunsManyDigsAtOnce) {
  MakeCatcher();
  Block b = MakeSolidBlock({8, 3, 1});
  size_t most = 0;
  for (int f = 0; f < 40; ++f) {
    // At 60 frames a second the finger moves 0.05 a frame, from x = -2 to about -0.05. That is far
    // less than the 0.6 radius, so neighbouring holes overlap into one trail.
    Touch({-2.0f + 3.0f * float(f) * kFrame, 0.0f, -0.5f});
    most = std::max(most, manager->groundDatas.size());
  }
  // The number levels off when digs finish as fast as new ones start, and the tolerance of one
  // covers whether the oldest is already dropped when the list is read.
  EXPECT_NEAR(double(most), 11.0, 1.0) << "one new dig per frame, each alive for 0.2 s";
  // Longer than the 12 frames a dig lives, so the one started by the last touch has finished too.
  Idle(20);
  EXPECT_TRUE(manager->groundDatas.empty());
  // The trail is one long hole: nothing of the face is left along the finger's path.
  for (float x = -2.0f; x < -0.1f; x += 0.25f) EXPECT_GE(NearestPoint(b, {x, 0, -0.5f}), 0.6f - 1e-3f) << x;
  // Overlapping digs cut the same triangles again and again, which is where a stale
  // cross-reference would show.
  ExpectConsistent(b.mesh());
}

TEST_F(TapHallManagerTest, WithoutGrowthATouchCarvesAtOnceWithEffectsButNoHapticTap) {
  manager->pressAnimationDuration = 0;
  MakeCatcher();
  Block b = MakeSolidBlock({4, 3, 1});
  Touch({0.1f, 0.05f, -0.5f});
  // With zero duration the carve is complete within the touch's frame, so nothing is left to grow.
  EXPECT_TRUE(manager->groundDatas.empty());
  EXPECT_NEAR(NearestPoint(b, {0.1f, 0.05f, -0.5f}), 0.6f, 1e-4f);
  EXPECT_GT(vfx->groundDestroyRequests().count, 0u);
  EXPECT_EQ(Haptics::PlayedCount(Haptics::Pattern::Light), 0);
}

TEST_F(TapHallManagerTest, TheHapticsSwitchMutesTheDigTap) {
  Haptics::SetEnabled(false);
  MakeCatcher();
  MakeSolidBlock({4, 3, 1});
  Touch({0, 0, -0.5f});
  Idle(15);
  // The dust shows that the dig did happen, so the zero below comes from the switch and not from a
  // missed touch.
  EXPECT_GT(vfx->groundDestroyRequests().count, 0u);
  EXPECT_EQ(Haptics::PlayedCount(Haptics::Pattern::Light), 0);
}

// Dust effects of one batch: every position up to the limit, else an even sample of `limit`.
struct ThinningCase {
  // Zero in the table; the search in the loop fills it in.
  float radius;
  int limit;
  size_t removed;               // removed triangles the press yields
  std::vector<size_t> indices;  // the positions that get an effect
};

TEST_F(TapHallManagerTest, DustEffectsAreThinnedEvenlyToTheLimit) {
  MakeCatcher();
  const Vector3 offset(20, 0, 0);  // a twin block, to learn what each press removes
  const Vector3 centre(0.21f, -0.11f, -0.5f);
  // For 25 removed and a limit of 10 the step is 25 / 10 = 2, rounded down, which gives ten
  // effects at 0 to 18; positions 20 to 24 get none. Rounding up to 3 would give only nine.
  std::vector<size_t> stride2 = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
  // Radii are found on the twin so that the press removes exactly `removed` triangles.
  std::vector<ThinningCase> cases = {{0, 10, 25, stride2}, {0, 10, 10, {}}, {0, 10, 7, {}}, {0, 0, 25, {}}};
  // Cases 1 and 2 remove no more than the limit, so each position is expected. Case 0 has its
  // stride list already, and the last case keeps an empty one because its limit is 0.
  for (size_t k = 1; k < 3; ++k)
    for (size_t i = 0; i < cases[k].removed; ++i) cases[k].indices.push_back(i);

  for (ThinningCase& c : cases) {
    Block twin = MakeBlock({6, 4, 1}, offset);
    std::vector<CustomTriangleData*> toDisable;
    std::vector<CustomPointData*> toMove;
    // The middle of the range of radii that remove exactly `removed`, away from rounding.
    float first = -1, last = -1;
    // GetPressData only reports what a press would take, so one twin serves for the whole search.
    // The first radius that takes too many ends it.
    for (float r = 0.3f; r < 3.0f; r += 0.001f) {
      twin.ground->GetPressData(centre + offset, r, toDisable, toMove);
      if (toDisable.size() == c.removed) {
        if (first < 0) first = r;
        last = r;
      }
      if (toDisable.size() > c.removed) break;
    }
    ASSERT_GT(first, 0.0f) << "no radius removes exactly " << c.removed;
    c.radius = last > 0 ? (first + last) * 0.5f : first;
    twin.ground->GetPressData(centre + offset, c.radius, toDisable, toMove);
    ASSERT_EQ(toDisable.size(), c.removed);
    std::vector<Vector3> expected;
    // The twin is really pressed only now, and the positions it yields are the reference that the
    // indices point into.
    twin.ground->PressNow(centre + offset, c.radius, &expected);

    Block b = MakeSolidBlock({6, 4, 1});
    manager->pressAnimationDuration = 0;
    manager->fullPressSize = c.radius;
    manager->maxEffectsPerTick = c.limit;
    // The request count runs on across the cases, so only the difference belongs to this press.
    size_t before = vfx->groundDestroyRequests().count;
    Touch(centre);
    const auto& recent = vfx->groundDestroyRequests().recent;
    ASSERT_EQ(vfx->groundDestroyRequests().count - before, c.indices.size()) << c.removed << " / " << c.limit;
    for (size_t i = 0; i < c.indices.size(); ++i) {
      // The newest requests are at the end, so this case's effects are the last indices.size()
      // entries, in order.
      Vector3 got = recent[recent.size() - c.indices.size() + i];
      EXPECT_NEAR(Math::Distance(got + offset, expected[c.indices[i]]), 0.0f, 1e-4f) << "effect " << i;
    }
    // Both blocks must go before the next case, or its press would also carve the leftovers
    // standing in the same place.
    world.DestroyImmediate(b.object);
    world.DestroyImmediate(twin.object);
    Idle();
  }
}

TEST_F(TapHallManagerTest, ATouchOffEveryCatcherSurfaceDigsNothing) {
  MakeCatcher(2, 50);  // the catcher covers only x >= 2
  Block b = MakeSolidBlock({8, 3, 1});
  size_t triangles = b.mesh().Triangles.size();
  Touch({-1.0f, 0.0f, -0.5f});  // over the block, but no catcher under the finger
  Idle(15);
  EXPECT_TRUE(manager->groundDatas.empty());
  EXPECT_EQ(b.mesh().Triangles.size(), triangles) << "no hole where the player never touched, nor at the origin";
  // The position stays at its zero default when the finger finds no surface. The block covers the
  // origin, so a dig at that default would have changed the triangle count above.
  EXPECT_EQ(manager->MouseWorldCurrentPos(), Vector3(0.0f));
  // The same block digs normally once the finger is over the catcher, so the earlier result was
  // not due to the block.
  Touch({3.0f, 0.0f, -0.5f});
  Idle(15);
  EXPECT_LT(b.mesh().Triangles.size(), triangles);
}

TEST_F(TapHallManagerTest, TheFirstPressThatCarvesGroundHidesTheTutorialHintAndLevelsWithoutOneStillDig) {
  MakeCatcher();
  Block b = MakeSolidBlock({4, 3, 1});
  GameObject* hint = GameObject::Create("Hint");
  hint->AddComponent<TutorialCustomAnimation>();
  int digs = 0;
  // The handler writes to digs, which is declared first and so outlives the connection.
  Connection counted = TapHallManager::FirstDigAction().Connect([&] { ++digs; });
  Touch({6, 0, -0.5f});  // beside the block: a press, but nothing dug
  Idle(15);
  // The flag records a press, not a dig; the hint depends on ground being carved.
  EXPECT_TRUE(manager->isTapedBefore);
  EXPECT_TRUE(hint->activeSelf()) << "a press that digs nothing leaves the hint up";
  Touch({0, 0, -0.5f});
  Idle(15);
  EXPECT_FALSE(hint->activeSelf());
  // Shown again by hand, so that a second hiding would be noticed.
  hint->SetActive(true);
  Touch({1, 0, -0.5f});
  Idle(15);
  EXPECT_TRUE(hint->activeSelf()) << "only the first dig of the level hides the hint";
  EXPECT_EQ(digs, 1);

  world.DestroyImmediate(hint);
  LogCapture log;
  size_t triangles = b.mesh().Triangles.size();
  Touch({-1, 0, -0.5f});
  Idle(15);
  EXPECT_LT(b.mesh().Triangles.size(), triangles);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << "a level without a hint is not an error";
}

TEST_F(TapHallManagerTest, TheStartGateOpensOnlyWhenTaggedAndIsNeverDug) {
  MakeCatcher();
  auto makeGate = [&](Vector3 at, const char* tag) {
    Block gate = MakeSolidBlock({1, 1, 1}, at, kDestroyableLayer);
    gate.object->tag = tag;
    // The activator is returned with its block so that both can be checked after the touches.
    return std::make_pair(gate, gate.object->AddComponent<PlayerActivator>());
  };
  auto [tagged, taggedActivator] = makeGate({0, 0, 0}, "DestroyOnTap");
  auto [untagged, untaggedActivator] = makeGate({5, 0, 0}, "Untagged");
  Touch({0, 0, -0.5f});
  Touch({5, 0, -0.5f});
  Idle(15);
  EXPECT_TRUE(taggedActivator->isOpened()) << "the gate opens even though no ground was dug";
  EXPECT_FALSE(untaggedActivator->isOpened());
  // 18 triangles is the whole face of an uncut 1 by 1 block.
  EXPECT_EQ(tagged.mesh().Triangles.size(), 18u);
  EXPECT_EQ(untagged.mesh().Triangles.size(), 18u);
  EXPECT_TRUE(manager->groundDatas.empty());
}

TEST_F(TapHallManagerTest, ABonusIsActivatedWhenItsCentreIsWithinTheRadiusInTheLevelsPlane) {
  MakeCatcher();
  auto makeBonus = [&](Vector3 at) {
    GameObject* o = GameObject::Create("Coin");
    o->layer = kBonusLayer;
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = o->AddComponent<Rigidbody>();
    // Each bonus starts kinematic, so a body that has stopped being kinematic marks an activated
    // one.
    body->SetIsKinematic(true);
    auto* bonus = o->AddComponent<Bonus>();
    bonus->rigidbody = body;
    bonus->needEnableRigidbody = true;
    return bonus;
  };
  // Its centre is about 0.36 from the touch in x-y, inside the 0.6 radius, but more than 4 away in
  // three dimensions.
  Bonus* behind = makeBonus({0.3f, 0.2f, 4.0f});  // far behind in z, close in x-y
  // The collider's edge is at x = 0.5, inside 0.6, while the centre is at 1.0, outside.
  Bonus* aside = makeBonus({1.0f, 0.0f, 0.0f});   // its collider reaches the sweep, its centre does not
  Bonus* locked = makeBonus({0.0f, -0.3f, 0.0f});
  // At 0.3 from the touch it is well within reach, so only this flag holds it back.
  locked->needEnableRigidbody = false;
  Touch({0, 0, -0.5f});
  EXPECT_FALSE(behind->rigidbody->isKinematic());
  EXPECT_EQ(behind->rigidbody->constraints(), Bonus::rigidbodyConstraintsDebug);
  EXPECT_TRUE(aside->rigidbody->isKinematic());
  EXPECT_TRUE(locked->rigidbody->isKinematic());
  // Four frames are about 0.067 s, just past the 0.05 s delay.
  Idle(4);
  EXPECT_EQ(behind->rigidbody->constraints(), Bonus::rigidbodyConstraintsNormal) << "free sideways after 0.05 s";
}

TEST_F(TapHallManagerTest, AStartingHoleIsPunchedAtOnceWithoutEffects) {
  MakeCatcher();
  Block b = MakeSolidBlock({6, 4, 1});
  // Built detached, so the collider and its link are in place before the marker comes to life.
  auto marker = GameObject::CreateDetached("StartHole");
  marker->transform().SetLocalPosition({0.5f, 0.2f, -0.5f});
  // Scale 2 times the collider's radius of 0.5 gives the world radius of 1.0 expected below.
  marker->transform().SetLocalScale({2, 2, 2});
  auto* sphere = marker->AddComponent<SphereCollider>();
  sphere->SetRadius(0.5f);
  sphere->SetIsTrigger(true);
  marker->AddComponent<StartHallPoint>()->sphereCollider = sphere;
  // A handle, because the marker removes itself and a plain pointer would dangle.
  Handle<GameObject> markerHandle(ActiveScene().AddRoot(std::move(marker)));
  Idle();
  EXPECT_NEAR(NearestPoint(b, {0.5f, 0.2f, -0.5f}), 1.0f, 1e-4f);
  EXPECT_EQ(vfx->groundDestroyRequests().count, 0u);
  EXPECT_EQ(Haptics::PlayedCount(Haptics::Pattern::Light), 0);
  EXPECT_TRUE(manager->groundDatas.empty());
  EXPECT_FALSE(markerHandle.IsAlive());
}

TEST_F(TapHallManagerTest, TheFaceColliderFollowsTheCarvedMeshAtTheNextPhysicsStep) {
  MakeCatcher();
  manager->pressAnimationDuration = 0;
  MakeSolidBlock({4, 3, 1});
  Idle();
  const Vector3 from(0.1f, 0.1f, -3.0f);
  // The ray must hit first, or the miss at the end would prove nothing. The layer mask keeps the
  // catcher out of the result.
  ASSERT_TRUE(Physics::Raycast(from, Math::Forward, 10.0f, 1 << kGroundLayer));
  Touch({0.1f, 0.1f, -0.5f});
  EXPECT_TRUE(Physics::Raycast(from, Math::Forward, 10.0f, 1 << kGroundLayer)) << "no step yet since the carve";
  // 0.02 s is one physics step, enough for the collider to take over the carved mesh.
  world.Frame(0.02f);
  EXPECT_FALSE(Physics::Raycast(from, Math::Forward, 10.0f, 1 << kGroundLayer)) << "the hole goes through";
}

TEST_F(TapHallManagerTest, ABodyRestingOnABlockFallsThroughAHoleDugUnderIt) {
  MakeCatcher();
  // Centred on the top edge at y = 1, this radius cuts a notch down to y = 0.2, wide enough for a
  // ball 0.5 across.
  manager->fullPressSize = 0.8f;
  MakeSolidBlock({6, 2, 1});  // its top at y = 1
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({0, 1.3f, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  ball->AddComponent<Rigidbody>();
  Idle(90);
  // The top at 1 plus the ball's radius of 0.25.
  ASSERT_NEAR(ball->transform().position().y, 1.25f, 0.05f) << "the ball rests on the block's top wall";
  Touch({0, 1.0f, -0.5f});
  Idle(120);
  // On the notch's floor the ball's centre would be near 0.2 + 0.25 = 0.45, so 0.7 leaves room for
  // a rough bottom yet is far below the resting height.
  EXPECT_LT(ball->transform().position().y, 0.7f) << "it fell into the notch dug through the top";
}

}  // namespace
