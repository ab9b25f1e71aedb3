// The movement zones on their test levels, on the real physics, with the game's prefabs.
#include "LevelTestKit.h"
#include "camera/CameraController.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"

namespace {

using S = CharacterState;
using zone_test::ZoneLevel;

TEST_F(ZoneLevel, AnUpdraftLiftsARunnerIntoFlyAndItComesDownThroughFall) {
  Open("fly");
  PlayerCharacter* runner = Player("Runner");
  ASSERT_NE(runner, nullptr);
  Release();
  // FramesUntil stops on the first frame that shows Fly, so the position read next is where the
  // switch happened. The limit of 240 frames is four seconds.
  ASSERT_TRUE(FramesUntil(240, [&] { return runner->CurrentState() == S::Fly; })) << "the runner reached the updraft";
  EXPECT_NEAR(runner->transform().position().x, 2.0f, 0.6f) << "switched at the zone's edge";
  float highest = 0.0f;
  // One frame at a time, so the peak is caught even if the runner is already sinking when the
  // second ends.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    highest = std::max(highest, runner->transform().position().y);
  }
  EXPECT_GT(highest, 2.0f) << "the updraft carries it well above the floor";
  // Run alone wouldn't prove that it left the updraft, so the landing must also lie beyond x = 5.
  EXPECT_TRUE(FramesUntil(600, [&] { return runner->CurrentState() == S::Run && runner->transform().position().x > 5.0f; }))
      << "it leaves the updraft ahead and lands";
  // Frames records the states after each step, so a Fall that came and went during the wait above
  // is still found here.
  EXPECT_TRUE(seen["Runner"].count(S::Fall)) << "a flying character lands only through Fall";
}

TEST_F(ZoneLevel, AnUpdraftFreesATrappedCharacterIntoFlyAndPushesItUp) {
  Open("fly");
  PlayerCharacter* prisoner = Player("Prisoner");
  ASSERT_NE(prisoner, nullptr);
  // Half a second without releasing the squad: the prisoner must keep waiting by itself.
  Frames(30);
  EXPECT_EQ(prisoner->CurrentState(), S::WaitRescue) << "on its ledge, above the updraft";
  // The ledge goes, as a dug hole would take it.
  GameObject* ledge = session.world().Find("Ledge");
  ASSERT_NE(ledge, nullptr);
  session.world().Destroy(ledge);
  // Waits for any change and not for Fly itself, so that a wrong state fails at once in the next
  // check instead of running out the limit.
  ASSERT_TRUE(FramesUntil(120, [&] { return prisoner->CurrentState() != S::WaitRescue; }));
  EXPECT_EQ(prisoner->CurrentState(), S::Fly);
  EXPECT_EQ(rescued, std::vector<std::string>{"Prisoner"}) << "the release is announced once";
  // Read on the very frame of the switch, when the speed from the fall is still there; the updraft
  // then has 90 frames to turn it into a climb.
  EXPECT_LT(prisoner->rigidbody->velocity().y, 0.0f) << "it fell in";
  EXPECT_TRUE(FramesUntil(90, [&] { return prisoner->rigidbody->velocity().y > 0.5f; })) << "the updraft pushes it up";
}

TEST_F(ZoneLevel, ACurrentCarriesASwimmerAlongAndLeavingItSetsRun) {
  Open("swim");
  PlayerCharacter* runner = Player("Runner");
  Release();
  ASSERT_TRUE(FramesUntil(240, [&] { return runner->CurrentState() == S::Swim; }));
  const float enteredX = runner->transform().position().x;
  EXPECT_GT(enteredX, 1.5f);
  // Ends on any state but Swim; the check after it demands that the first one is Run, with no
  // other state seen in between.
  ASSERT_TRUE(FramesUntil(600, [&] { return runner->CurrentState() != S::Swim; }));
  EXPECT_EQ(runner->CurrentState(), S::Run) << "leaving the current sets Run";
  EXPECT_NEAR(runner->transform().position().x, 8.0f, 0.6f) << "at the current's end";
  EXPECT_TRUE(FramesUntil(300, [&] { return runner->transform().position().x > 12.0f; })) << "and it runs on";
  EXPECT_EQ(runner->CurrentState(), S::Run);
}

TEST_F(ZoneLevel, ARescuedCharacterTakesItsRescuersStateAndLeavesTheCage) {
  Open("rescue");
  PlayerCharacter* runner = Player("Runner");
  // Looked up before the release because the rescue renames the character; a search for "Prisoner"
  // would find nothing afterwards.
  PlayerCharacter* prisoner = Player("Prisoner");
  ASSERT_NE(prisoner, nullptr);
  // Taken now, since the rescue clears the parent and the cage couldn't be reached through the
  // prisoner any more.
  GameObject* cage = prisoner->transform().parent()->gameObject();
  EXPECT_EQ(prisoner->CurrentState(), S::WaitRescue);
  Release();
  ASSERT_TRUE(FramesUntil(300, [&] { return prisoner->CurrentState() != S::WaitRescue; }));
  EXPECT_EQ(prisoner->CurrentState(), runner->CurrentState());
  EXPECT_EQ(prisoner->CurrentState(), S::Run);
  EXPECT_EQ(prisoner->transform().parent(), nullptr) << "detached from the cage";
  EXPECT_EQ(prisoner->gameObject()->name, "Player from Cage");
  // The listener stores the name at the moment of the announcement, so the new name here shows
  // that the renaming comes before it. A second announcement would make the lists differ.
  EXPECT_EQ(rescued, std::vector<std::string>{"Player from Cage"});
  EXPECT_FALSE(cage->activeSelf()) << "the cage is done";
  const float x = prisoner->transform().position().x;
  EXPECT_TRUE(FramesUntil(120, [&] { return prisoner->transform().position().x > x + 1.0f; })) << "the freed one runs";
}

TEST_F(ZoneLevel, ATrampolineThrowsARunnerUpIntoFly) {
  Open("trampoline");
  PlayerCharacter* runner = Player("Runner");
  Release();
  ASSERT_TRUE(FramesUntil(300, [&] { return runner->CurrentState() == S::Fly; }));
  // One more frame, so that the kick shows in the body's velocity.
  Frames(1);
  EXPECT_GT(runner->rigidbody->velocity().y, 5.0f) << "kicked up hard";
  float highest = 0.0f;
  // The condition also records the height. It is evaluated before each frame and once at the end,
  // so no frame of the flight is left out of the peak.
  ASSERT_TRUE(FramesUntil(300, [&] {
    highest = std::max(highest, runner->transform().position().y);
    return runner->CurrentState() == S::Run;
  }));
  EXPECT_GT(highest, 2.5f);
  EXPECT_GT(runner->transform().position().x, 4.0f) << "it comes down past the trampoline";
}

TEST_F(ZoneLevel, ATeleportMovesARunnerToItsExitAndTellsTheCamera) {
  Open("teleport");
  PlayerCharacter* runner = Player("Runner");
  CameraController* camera = CameraController::Instance();
  ASSERT_NE(camera, nullptr);
  // The value before any teleport, far enough from the clock that the later comparison with the
  // current time can't pass by accident.
  EXPECT_EQ(camera->lastTeleportTime(), -999.0f);
  Release();
  // Stops at the first frame beyond x = 5. A runner that had walked there would be seen just past
  // 5 and fail the check for 8 within 0.3; only a jump gets it there.
  ASSERT_TRUE(FramesUntil(300, [&] { return runner->transform().position().x > 5.0f; }));
  const Vector3 p = runner->transform().position();
  EXPECT_NEAR(p.x, 8.0f, 0.3f) << "at the exit point, not walked there";
  EXPECT_NEAR(p.y, 2.0f, 0.3f);
  EXPECT_NEAR(camera->lastTeleportTime(), Time::time(), 0.1f) << "the camera was told just now";
  EXPECT_TRUE(FramesUntil(120, [&] { return runner->CurrentState() == S::Run && runner->transform().position().x > 9.0f; }))
      << "it runs on on the cliff";
}

}  // namespace
