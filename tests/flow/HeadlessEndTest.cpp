// A level played to its end through a whole session: the closing line says how it ended, the
// saved count moves on, and the next session starts the next level.
#include <nlohmann/json.hpp>

#include "FlowTestKit.h"
#include "squad/PlayerActivator.h"

namespace flow_test {
namespace {

// The finish test level: a squad of three released at the gate runs to the helicopter.
const std::string kFinishProject = std::string(HOLEWAY_SOURCE_DIR) + "/tests/finish/data";

using LevelToItsEnd = FlowSession;

TEST_F(LevelToItsEnd, AWonLevelEndsWithWinAndItsStarsAndTheNextSessionPlaysTheNextLevel) {
  ASSERT_TRUE(Start(kFinishProject));
  Frames(3);
  PlayerActivator* gate = session.world().FindObjectOfType<PlayerActivator>();
  ASSERT_NE(gate, nullptr);
  gate->DestroyThis();  // as the first tap on it does
  for (int i = 0; i < 60 * 30 && !session.outcome().ended; ++i) Frames(1);
  ASSERT_TRUE(session.outcome().ended) << "the squad reached the helicopter";
  auto line = nlohmann::json::parse(session.SummaryJson());
  EXPECT_EQ(line["level"], 1);
  EXPECT_EQ(line["result"], "win");
  EXPECT_EQ(line["stars"], 3) << "nobody was trapped and no third-star task is in the level";
  EXPECT_EQ(Preferences::GetInt("LastComplitedLevel", -1), 1);

  Session next;
  SessionSetup setup;
  setup.assetsDir = kFinishProject;
  std::string error;
  bool badValue = false;
  TempSaveLoad::Forget();  // as a new process
  ASSERT_TRUE(next.Start(setup, error, badValue)) << error;
  for (int i = 0; i < 2; ++i) next.Step(kFrame, false, Vector2(0, 0));
  auto nextLine = nlohmann::json::parse(next.SummaryJson());
  EXPECT_EQ(nextLine["level"], 2) << "one level list: the same scene, the next number";
  EXPECT_EQ(nextLine["result"], "running");
}

}  // namespace
}  // namespace flow_test
