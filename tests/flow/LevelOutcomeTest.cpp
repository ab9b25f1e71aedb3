// What the executable reads of the level being played: running until the game controller ends
// it, then won or lost, once.
#include "FlowTestKit.h"
#include "app/LevelOutcome.h"
#include "game/GameC.h"

namespace flow_test {
namespace {

class Outcome : public FlowWorld {
 protected:
  GameC* AddGame() {
    Open("A");
    auto holder = GameObject::CreateDetached("Game");
    GameC* game = holder->AddComponent<GameC>();
    SceneManager::GetActiveScene()->AddRoot(std::move(holder));
    return game;
  }
};

TEST_F(Outcome, ASceneWithoutAGameControllerNeverEnds) {
  Open("A");
  LevelOutcome o = ReadLevelOutcome(world);
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(o.ResultName(), "running");
}

TEST_F(Outcome, ALostLevelReadsLoseWithNoStarsAndALaterWinChangesNothing) {
  GameC* game = AddGame();
  EXPECT_EQ(ReadLevelOutcome(world).ResultName(), "running");
  game->LevelEnd(false);
  game->LevelEnd(true);  // a late arrival at the finish
  LevelOutcome o = ReadLevelOutcome(world);
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.ResultName(), "lose");
  EXPECT_EQ(o.stars, 0);
  EXPECT_FALSE(o.byStuckRule) << "the controller ended it, with no watcher in the scene";
}

TEST_F(Outcome, AWonLevelReadsWin) {
  GameC* game = AddGame();
  game->LevelEnd(true);
  EXPECT_EQ(ReadLevelOutcome(world).ResultName(), "win");
}

}  // namespace
}  // namespace flow_test
