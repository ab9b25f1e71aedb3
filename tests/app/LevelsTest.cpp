// The game's own levels played headless from their recorded solutions (assets/solutions/<N>.txt):
// each wins, and a run that leaves out the dig loses, so the hole is the level's puzzle; a first
// level won on a fresh save is worth three stars and sends the next run to level 2.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Harness.h"

namespace {

using harness::RunResult;

const std::string kAssets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
std::string Solution(int level) { return kAssets + "/solutions/" + std::to_string(level) + ".txt"; }

// The solution with every press held before the gate tap released: the gate tap is the last press.
std::string WithoutTheDig(const std::string& solution) {
  std::ifstream in(solution);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  size_t lastPress = lines.size();
  while (lastPress > 0 && lines[lastPress - 1].rfind("1 ", 0) != 0) --lastPress;
  size_t gateTap = lastPress;
  while (gateTap > 0 && lines[gateTap - 1].rfind("1 ", 0) == 0) --gateTap;
  std::ostringstream out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i < gateTap && lines[i].rfind("1 ", 0) == 0) lines[i][0] = '0';
    out << lines[i] << "\n";
  }
  return out.str();
}

using Levels = harness::GameTest;

TEST_F(Levels, EachLevelIsWonByItsSolutionAndLostWithoutItsDig) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    RunResult won = Play({"--assets", kAssets, "--level", std::to_string(level), "--input", Solution(level)}, true);
    ASSERT_EQ(won.exitCode, 0) << won.err;
    auto j = nlohmann::json::parse(won.LastLine());
    EXPECT_EQ(j["level"], level);
    EXPECT_EQ(j["result"], "win");
    EXPECT_LT(j["seconds"].get<double>(), 40.0) << "a first try is short";

    const std::string script = scratch / ("no-dig-" + std::to_string(level) + ".txt");
    std::ofstream(script) << WithoutTheDig(Solution(level));
    RunResult lost = Play({"--assets", kAssets, "--level", std::to_string(level), "--input", script}, true);
    ASSERT_EQ(lost.exitCode, 0) << lost.err;
    EXPECT_EQ(nlohmann::json::parse(lost.LastLine())["result"], "lose");
  }
}

TEST_F(Levels, LevelOneWonOnAFreshSaveGivesThreeStarsAndTheNextRunStartsLevelTwo) {
  RunResult won = harness::Run({"--assets", kAssets, "--headless", "--input", Solution(1), "--data-dir", scratch / "data"},
                               "", scratch);
  ASSERT_EQ(won.exitCode, 0) << won.err;
  auto j = nlohmann::json::parse(won.LastLine());
  EXPECT_EQ(j["level"], 1);
  EXPECT_EQ(j["result"], "win");
  EXPECT_EQ(j["stars"], 3) << "no trapped squad member and no third-star object";
  RunResult next = harness::Run({"--assets", kAssets, "--headless", "--frames", "10", "--data-dir", scratch / "data"}, "",
                                scratch);
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(nlohmann::json::parse(next.LastLine())["level"], 2);
}

}  // namespace
