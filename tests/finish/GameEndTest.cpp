// The game controller's end of a level: won or lost once, whatever is announced after; a win
// sends the finish helicopter off and stops the camera.
#include "FinishTestKit.h"
#include "camera/CameraController.h"
#include "game/GameC.h"

using namespace finish_test;

namespace {

class GameEnd : public HelicopterWorld {
 protected:
  // Makes a fresh controller and records each end it announces in `ends`, true for a win. The
  // handler is connected before any announcement is made, so none is missed.
  GameC* Game() {
    game = GameObject::Create("GameC")->AddComponent<GameC>();
    listening.Add(game->OnLevelEnd.Connect([this](bool won) { ends.push_back(won); }));
    return game;
  }
  GameC* game = nullptr;
  std::vector<bool> ends;
  // Declared last and so destroyed first, while `ends`, which the handlers write to, still exists.
  Connections listening;  // the fixture's handlers, ended with it
};

enum class Say { Win, Lose };

TEST_F(GameEnd, TheFirstAnnouncementEndsTheLevelAndLaterOnesChangeNothing) {
  struct Case {
    std::vector<Say> said;
    bool won;
  } cases[] = {
      {{Say::Win}, true},           {{Say::Lose}, false},
      {{Say::Win, Say::Win}, true}, {{Say::Win, Say::Lose}, true},
      {{Say::Lose, Say::Win}, false}, {{Say::Lose, Say::Lose, Say::Win}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.said.size()) + " announcements, first a " +
                 (c.said[0] == Say::Win ? "win" : "loss"));
    // One fixture serves all the cases, so the previous case's result has to go.
    ends.clear();
    Game();
    // The finished state is asked of the class, not of an object, so a new controller must start
    // it afresh after the previous case left it true.
    EXPECT_FALSE(GameC::IsFinished());
    for (Say s : c.said) (s == Say::Win ? CharactersManager::WinAction() : CharactersManager::LoseAction()).Invoke();
    // The list has exactly one entry: a repeated announcement must not add a second.
    EXPECT_EQ(ends, std::vector<bool>{c.won});
    EXPECT_TRUE(GameC::IsFinished());
    // Without this the old controller would still be listening in the next case. The step lets the
    // destruction take effect.
    World::Current().Destroy(game->gameObject());
    Steps(1);
  }
}

TEST_F(GameEnd, AWinSendsTheFinishHelicopterOffOnceAndStopsTheCamera) {
  Game();
  // The camera and the helicopter are made after the controller and never handed to it, so the win
  // has to reach them without any wiring here.
  auto* camera = GameObject::Create("CameraRig")->AddComponent<CameraController>();
  const Vector3 start{0, 5, 2}, offset{10, 6, 0};
  HelicopterRig rig = MakeHelicopter({.position = start, .flyTime = 0.5f, .flyMaxOffset = offset});
  CharactersManager::WinAction().Invoke();
  EXPECT_TRUE(rig->isFlying());
  EXPECT_FALSE(rig.stair->activeSelf()) << "nobody climbs any more";
  EXPECT_FALSE(camera->enabled());
  Steps(40);
  CharactersManager::WinAction().Invoke();  // a late arrival at the finish
  Steps(40);
  // Exactly (10, 11, 2), with no tolerance. A second take-off that added the offset again would
  // show here.
  EXPECT_EQ(rig.root->transform().position(), start + offset);
  EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(GameEnd, ALossLeavesTheHelicopterAndTheCameraAlone) {
  Game();
  auto* camera = GameObject::Create("CameraRig")->AddComponent<CameraController>();
  HelicopterRig rig = MakeHelicopter();
  CharactersManager::LoseAction().Invoke();
  // The win after the loss is the trap: it must not launch the helicopter either.
  CharactersManager::WinAction().Invoke();
  Steps(20);
  EXPECT_FALSE(rig->isFlying());
  EXPECT_TRUE(camera->enabled());
}

TEST_F(GameEnd, AWinWithoutHelicopterOrCameraEndsTheLevelWithoutErrorLines) {
  Game();
  // Starts after the controller is made, so only lines logged from the win onwards count.
  LogCapture log;
  CharactersManager::WinAction().Invoke();
  EXPECT_EQ(ends, std::vector<bool>{true});
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(GameEnd, ASwitchedOffControllerHearsNoAnnouncementAndListensOnceWhenBackOn) {
  Game();
  game->SetEnabled(false);
  // Missed for good, not kept for later.
  CharactersManager::LoseAction().Invoke();
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(GameC::IsFinished());
  game->SetEnabled(true);
  // Exactly one: none would mean it stayed deaf, two that switching off had left the old handler
  // connected.
  EXPECT_EQ(CharactersManager::WinAction().Count(), 1u);
  EXPECT_EQ(CharactersManager::LoseAction().Count(), 1u);
  World::Current().Destroy(game->gameObject());
  Steps(1);
  EXPECT_EQ(CharactersManager::WinAction().Count(), 0u) << "a destroyed controller leaves no handler";
  EXPECT_EQ(CharactersManager::LoseAction().Count(), 0u);
}

TEST_F(GameEnd, AllRescueIsRemembered) {
  Game();
  EXPECT_FALSE(game->isAllRescue());
  game->AllRescue();
  EXPECT_TRUE(game->isAllRescue());
  EXPECT_FALSE(GameC::IsFinished()) << "freeing everybody ends nothing";
}

}  // namespace
