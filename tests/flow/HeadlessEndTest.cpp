// A level played to its end through a whole session: the closing line says how it ended, the
// saved count moves on, and the next session starts the next level.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FlowTestKit.h"
#include "engine/Camera.h"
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
  ASSERT_TRUE(next.Start(setup, error, badValue)) << error;
  for (int i = 0; i < 2; ++i) next.Step(kFrame, false, Vector2(0, 0));
  auto nextLine = nlohmann::json::parse(next.SummaryJson());
  EXPECT_EQ(nextLine["level"], 2) << "one level list: the same scene, the next number";
  EXPECT_EQ(nextLine["result"], "running");
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

// The executable, as the check runs it: a tap on the gate, the level won, exit 0.
class HeadlessRun : public FlowSession {
 protected:
  // Runs holeway with `args` and its data in this test's folder; the exit code and stdout.
  std::pair<int, std::string> Run(const std::string& args) {
    std::string out = dataDir + "/out.txt";
    std::string command = std::string(HOLEWAY_BINARY) + " " + args + " --data-dir " + dataDir + " > " + out + " 2>/dev/null";
    int status = std::system(command.c_str());
    std::ifstream f(out);
    std::string line, last;
    while (std::getline(f, line)) last = line;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, last};
  }
};

TEST_F(HeadlessRun, AWonLevelEndsTheRunWithItsResultAndTheNextRunStartsTheNextLevel) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "runs the holeway program, and the browser build cannot start one";
#endif
  // Where the gate shows on a 1280 x 720 screen.
  ASSERT_TRUE(Start(kFinishProject));
  Frames(2);
  PlayerActivator* gate = session.world().FindObjectOfType<PlayerActivator>();
  Camera* camera = session.world().FindObjectOfType<Camera>();
  ASSERT_TRUE(gate && camera);
  Vector3 at = camera->WorldToScreenPoint(gate->transform().position());
  std::string script = dataDir + "/tap.txt";
  std::ofstream(script) << "screen 1280 720\n3x 0 " << at.x << " " << at.y << "\n2x 1 " << at.x << " " << at.y << "\n";

  auto [code, line] = Run("--headless --assets " + kFinishProject + " --input " + script);
  ASSERT_EQ(code, 0) << line;
  auto j = nlohmann::json::parse(line);
  EXPECT_EQ(j["level"], 1);
  EXPECT_EQ(j["result"], "win");
  EXPECT_EQ(j["stars"], 3);
  EXPECT_LT(j["frames"].get<int>(), 60 * 30) << "ended by the win, not by a limit";

  auto [nextCode, nextLine] = Run("--headless --frames 10 --assets " + kFinishProject);
  ASSERT_EQ(nextCode, 0);
  auto next = nlohmann::json::parse(nextLine);
  EXPECT_EQ(next["level"], 2);
  EXPECT_EQ(next["result"], "running");
}

}  // namespace
}  // namespace flow_test
