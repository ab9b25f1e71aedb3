// The camera rig and zones of the prefabs, read from a level file and played on the real physics
// and animation: the rig takes the leader once the squad moves, a zone holds its height, a
// teleport is recorded without the camera losing its runner, and a later zone undoes the first.
#include "camera/CameraTestKit.h"

namespace {

using camtest::CameraLevel;

TEST_F(CameraLevel, TheRigFollowsTheLeaderThroughZonesAndATeleportWithoutAnErrorLine) {
  Open(1);
  CameraController* rig = CameraController::Instance();
  ASSERT_NE(rig, nullptr);
  PlayerCharacter* lead = Player("Lead");
  PlayerCharacter* last = Player("Last");
  ASSERT_TRUE(lead && last);
  Frames(30);
  EXPECT_EQ(rig->CurrentPlayerCharacter(), last) << "nobody moves yet, so nobody leads";

  CharactersManager::Instance()->ActivatePlayersOnStart();  // what the start gate does
  ASSERT_TRUE(FramesUntil(25, [&] { return rig->CurrentPlayerCharacter() == lead; }))
      << "the first check after the release hands the camera to the runner 3 units ahead";

  // Through the first zone: the height holds at 3 while x keeps following.
  ASSERT_TRUE(FramesUntil(600, [&] { return lead->transform().position().x > 9.0f; }));
  const Transform& t = rig->transform();
  EXPECT_NEAR(t.position().y, 3.0f, 0.05f);
  EXPECT_NEAR(t.position().x, lead->transform().position().x, 1.5f);

  // The teleport: the lead comes out 6 units on, the camera is told and stays with it.
  const float before = rig->lastTeleportTime();
  ASSERT_TRUE(FramesUntil(600, [&] { return lead->transform().position().x > 17.0f; }));
  EXPECT_GT(rig->lastTeleportTime(), before);
  EXPECT_EQ(rig->CurrentPlayerCharacter(), lead);
  ASSERT_TRUE(FramesUntil(240, [&] { return std::fabs(t.position().x - lead->transform().position().x) < 1.5f; }))
      << "the rig catches up with the teleported runner";
  EXPECT_NEAR(t.position().y, 3.0f, 0.05f) << "no zone since";

  // The second zone gives the height back to the runner.
  ASSERT_TRUE(FramesUntil(900, [&] { return lead->transform().position().x > 28.0f; }));
  EXPECT_NEAR(t.position().y, lead->transform().position().y, 0.3f);
  EXPECT_EQ(rig->CurrentPlayerCharacter(), lead);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

}  // namespace
