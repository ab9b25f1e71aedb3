// The follow step and the camera zones: how much of the gap a frame closes, the per-axis rules a
// zone sets, and what the rig does when its character is gone.
#include "camera/CameraTestKit.h"

namespace {

using camtest::CameraWorld;
using camtest::RigSetup;

struct FollowCase {
  float smoothPlayerFollow;
  float frameTime;
  float closedFraction;  // of the gap, in one frame
};
void PrintTo(const FollowCase& c, std::ostream* os) {
  *os << "smooth " << c.smoothPlayerFollow << ", frame " << c.frameTime << " s";
}

class FollowFraction : public CameraWorld, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowFraction, OneFrameClosesTheFrameTimesStiffnessOfTheGapAndNeverOvershoots) {
  const FollowCase c = GetParam();
  auto squad = StandingSquad({4.0f});
  RigSetup setup;
  setup.smoothPlayerFollow = c.smoothPlayerFollow;
  auto rig = MakeRig(squad[0].character, setup);
  const Vector3 target = squad[0].object->transform().position();
  const Vector3 before = rig.position();
  Frames(1, c.frameTime);
  const Vector3 gapBefore = target - before, gapAfter = target - rig.position();
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(gapAfter[axis], gapBefore[axis] * (1.0f - c.closedFraction), 1e-4f) << "axis " << axis;
}

INSTANTIATE_TEST_SUITE_P(Frames, FollowFraction,
                         ::testing::Values(FollowCase{5.0f, 0.02f, 0.1f}, FollowCase{5.0f, 0.1f, 0.5f},
                                           FollowCase{5.0f, 0.25f, 1.0f}, FollowCase{5.0f, 0.3f, 1.0f},
                                           FollowCase{0.0f, 0.02f, 0.0f}, FollowCase{-2.0f, 0.02f, 0.0f}));

TEST_F(CameraWorld, RigFollowsTheCharactersOwnFrameNotTheOneBefore) {
  // The rig moves after the characters have moved: with a snapping rig it sits on the
  // character's position of the same frame while the character runs.
  Floor(-20, 60);
  auto runner = Player({.position = {0, 0.02f, 0}});
  Books();
  RigSetup setup;
  setup.smoothPlayerFollow = 1000.0f;
  auto rig = MakeRig(runner.character, setup);
  Steps(60);
  ASSERT_GT(runner.object->transform().position().x, 1.0f) << "the character runs";
  for (int i = 0; i < 5; ++i) {
    Steps(1);
    const Vector3 p = runner.object->transform().position();
    EXPECT_FLOAT_EQ(rig.position().x, p.x);
    EXPECT_FLOAT_EQ(rig.position().y, p.y);
  }
}

// ---------------------------------------------------------------------------------------------
// Zones.

// A zone volume at x0..x1 that lets squad members through to its CameraZone.
CameraZone* MakeZone(float x0, float x1, bool withDetector = true, const std::string& name = "CameraZone") {
  auto owned = GameObject::CreateDetached(name);
  GameObject* o = owned.get();
  o->layer = chartest::kDetector;
  o->transform().SetPosition({(x0 + x1) * 0.5f, 1.0f, 0});
  if (withDetector) {
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({x1 - x0, 4.0f, 2.0f});
    box->SetIsTrigger(true);
    o->AddComponent<TriggerDetector>()->wishListLayerMask = 1 << chartest::kPlayer;
  }
  auto* zone = o->AddComponent<CameraZone>();
  World::Current().activeScene()->AddRoot(std::move(owned));
  return zone;
}

TEST_F(CameraWorld, AZoneWithAFixedHeightHoldsTheRigThereWhileXAndZFollow) {
  Floor(-20, 60);
  auto runner = Player({.position = {0, 0.02f, 0}});
  Books();
  RigSetup setup;
  setup.smoothPlayerFollow = 1000.0f;  // the rig sits on its target
  auto rig = MakeRig(runner.character, setup);
  CameraZone* zone = MakeZone(2.0f, 4.0f);
  zone->NeedFixedY = true;
  zone->PositionY = 3.0f;
  zone->OffsetZ = -4.0f;  // z keeps following, behind the character
  Steps(10);
  EXPECT_NEAR(rig.position().y, runner.object->transform().position().y, 1e-4f) << "before the zone the rig follows y";
  for (int i = 0; i < 300 && runner.object->transform().position().x < 6.0f; ++i) Steps(1);
  ASSERT_GT(runner.object->transform().position().x, 6.0f) << "the runner went through the zone";
  // Leaving the zone changes nothing: the last zone entered still rules.
  const Vector3 p = runner.object->transform().position();
  EXPECT_FLOAT_EQ(rig.position().y, 3.0f);
  EXPECT_FLOAT_EQ(rig.position().x, p.x);
  EXPECT_FLOAT_EQ(rig.position().z, p.z - 4.0f);
}

TEST_F(CameraWorld, ASecondZoneReplacesAllNineValuesEvenThoseItLeavesAtTheirDefaults) {
  auto squad = StandingSquad({5.0f});
  RigSetup setup;
  setup.smoothPlayerFollow = 1000.0f;
  auto rig = MakeRig(squad[0].character, setup);
  CameraZone* first = MakeZone(0, 1, true, "First");
  first->NeedFixedX = true;
  first->PositionX = 30.0f;
  first->OffsetY = 2.0f;
  first->NeedFixedZ = true;
  first->PositionZ = -9.0f;
  CameraZone* second = MakeZone(0, 1, true, "Second");
  second->NeedFixedY = true;
  second->PositionY = 1.5f;
  Steps(1);
  const Vector3 c = squad[0].object->transform().position();
  rig.controller->EnterZone(first);
  Steps(1);
  EXPECT_FLOAT_EQ(rig.position().x, 30.0f);
  EXPECT_FLOAT_EQ(rig.position().y, c.y + 2.0f);
  EXPECT_FLOAT_EQ(rig.position().z, -9.0f);
  rig.controller->EnterZone(second);
  Steps(1);
  EXPECT_FLOAT_EQ(rig.position().x, c.x) << "the first zone's fixed x is gone";
  EXPECT_FLOAT_EQ(rig.position().y, 1.5f);
  EXPECT_FLOAT_EQ(rig.position().z, c.z) << "the first zone's fixed z is gone";
}

TEST_F(CameraWorld, AZoneFindsTheDetectorOnItsOwnObjectAndAnyRelayedColliderCounts) {
  auto squad = StandingSquad({0.0f});
  RigSetup setup;
  setup.smoothPlayerFollow = 1000.0f;
  auto rig = MakeRig(squad[0].character, setup);
  CameraZone* zone = MakeZone(10, 12);  // far from the followed character
  zone->NeedFixedX = true;
  zone->PositionX = -7.0f;
  Steps(1);
  ASSERT_EQ(zone->triggerDetector.Get(), zone->GetComponent<TriggerDetector>());
  zone->triggerDetector->TriggerEnterAction.Invoke();
  Steps(1);
  EXPECT_FLOAT_EQ(rig.position().x, -7.0f);
}

TEST_F(CameraWorld, AZoneWithoutADetectorSaysSoAndSwitchesItselfOff) {
  auto squad = StandingSquad({0.0f});
  MakeRig(squad[0].character);
  LogCapture log;
  CameraZone* zone = MakeZone(0, 1, /*withDetector=*/false, "Zone7");
  EXPECT_EQ(log.Count(LogLevel::Info, "Zone7 miss TriggerDetector !!!"), 1);
  EXPECT_FALSE(zone->enabled());
  Steps(3);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// ---------------------------------------------------------------------------------------------
// A character gone without a death.

TEST_F(CameraWorld, AFollowedCharacterTakenByTheWaterHandsTheCameraToTheLeaderAtOnce) {
  // The second character trails by less than the hand-over lead, so only the loss moves the camera.
  auto squad = StandingSquad({3.0f, 2.5f});
  RigSetup setup;
  setup.smoothPlayerFollow = 1000.0f;
  setup.tryGetNewCooldown = 100.0f;  // no leader check comes to the rescue
  auto rig = MakeRig(squad[0].character, setup);
  Steps(2);
  ASSERT_EQ(rig.controller->CurrentPlayerCharacter(), squad[0].character);
  world.Destroy(squad[0].object);  // what the water does: no death, just gone
  Steps(1);
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), squad[1].character);
  EXPECT_FLOAT_EQ(rig.position().x, 2.5f) << "in the same frame";
}

TEST_F(CameraWorld, WithNoCharacterLeftTheRigHoldsStill) {
  auto squad = StandingSquad({3.0f});
  RigSetup setup;
  setup.smoothPlayerFollow = 5.0f;
  auto rig = MakeRig(squad[0].character, setup);
  Steps(5);
  LogCapture log;
  world.Destroy(squad[0].object);
  Steps(1);
  const Vector3 held = rig.position();
  Steps(40);
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), nullptr);
  EXPECT_EQ(rig.position(), held);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(CameraWorld, ARigWithoutSquadBooksKeepsItsCharacterQuietly) {
  // A test level may have a camera and no books: no leader, no error lines, the rig still follows.
  Floor(-20, 20);
  auto standing = Player({.position = {2, 0.02f, 0}});
  standing->Initiate();
  LogCapture log;
  RigSetup setup;
  setup.smoothPlayerFollow = 1000.0f;
  auto rig = MakeRig(standing.character, setup);
  Steps(30);
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), standing.character);
  EXPECT_NEAR(rig.position().x, 2.0f, 1e-3f);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
