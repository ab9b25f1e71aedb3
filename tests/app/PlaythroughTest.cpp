// Every level of the campaign played headless through the executable from its recorded
// solution (assets/solutions/<N>.txt): won with three stars on three seeds and within a frame
// limit, still won with every press moved 8 pixels each way (no pixel hunt), not won when the
// presses before the gate tap are left out (the digging is the puzzle), and lost by its losing
// script (<N>-lose.txt) where the level has one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Harness.h"

namespace {

const std::string kCampaignAssets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
constexpr int kFrameLimit = 3600;  // a minute of play: a first try is well within it

std::string SolutionOf(int level, const std::string& suffix = "") {
  return kCampaignAssets + "/solutions/" + std::to_string(level) + suffix + ".txt";
}

// The shipped levels, 1..N, as many as assets/levels/ holds.
std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  for (int n = 1; std::filesystem::exists(kCampaignAssets + "/levels/level" + std::to_string(n) + ".json"); ++n)
    levels.push_back(n);
  return levels;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Held(const std::string& line) { return line.rfind("1 ", 0) == 0; }

// The script with every held position moved by (dx, dy) pixels.
std::string Shifted(const std::vector<std::string>& lines, int dx, int dy) {
  std::ostringstream out;
  for (const std::string& line : lines) {
    if (!Held(line)) {
      out << line << "\n";
      continue;
    }
    std::istringstream in(line);
    std::string held, step;
    double x = 0, y = 0;
    in >> held >> x >> y >> step;
    out << "1 " << x + dx << " " << y + dy << " " << step << "\n";
  }
  return out.str();
}

// The script with every press before the last one (the gate tap) released.
std::string OnlyTheGateTap(std::vector<std::string> lines) {
  size_t gateTap = lines.size();
  while (gateTap > 0 && !Held(lines[gateTap - 1])) --gateTap;
  while (gateTap > 0 && Held(lines[gateTap - 1])) --gateTap;
  std::ostringstream out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i < gateTap && Held(lines[i])) lines[i][0] = '0';
    out << lines[i] << "\n";
  }
  return out.str();
}

class Playthrough : public ::testing::TestWithParam<int> {
 protected:
  // The closing line of a headless run of this level.
  nlohmann::json Play(const std::string& script, int seed = 1) {
    std::string data = scratch / ("data" + std::to_string(runs++));
    harness::RunResult r =
        harness::Run({"--headless", "--assets", kCampaignAssets, "--level", std::to_string(GetParam()), "--input", script,
                      "--seed", std::to_string(seed), "--frames", std::to_string(kFrameLimit), "--data-dir", data,
                      "--width", "1280", "--height", "720"},
                     "", scratch);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto line = nlohmann::json::parse(r.LastLine(), nullptr, false);
    EXPECT_FALSE(line.is_discarded()) << r.out;
    return line;
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = scratch / name;
    std::ofstream(path) << text;
    return path;
  }

  harness::ScratchDir scratch;
  int runs = 0;
};

// Under the sanitizers every level still plays its solution, once: the other seeds and the
// shifted presses test the level's balance, not new code, at five times the cost there.
#ifdef HOLEWAY_SANITIZED
const std::vector<int> kSeeds = {1};
#else
const std::vector<int> kSeeds = {1, 2, 3};
#endif

TEST_P(Playthrough, TheSolutionWinsWithThreeStarsOnThreeSeeds) {
  for (int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto line = Play(SolutionOf(GetParam()), seed);
    EXPECT_EQ(line["level"], GetParam());
    EXPECT_EQ(line["result"], "win") << line.dump();
    EXPECT_EQ(line["stars"], 3) << line.dump();
  }
}

TEST_P(Playthrough, TheSolutionStillWinsWithEveryPressMovedEightPixels) {
#ifdef HOLEWAY_SANITIZED
  GTEST_SKIP() << "balance, not code: the normal build plays the shifted presses";
#endif
  const auto lines = Lines(SolutionOf(GetParam()));
  const std::pair<int, int> moves[] = {{8, 0}, {-8, 0}, {0, 8}, {0, -8}};
  for (auto [dx, dy] : moves) {
    SCOPED_TRACE("moved " + std::to_string(dx) + "," + std::to_string(dy));
    auto line = Play(Write("moved.txt", Shifted(lines, dx, dy)));
    EXPECT_EQ(line["result"], "win") << line.dump();
  }
}

TEST_P(Playthrough, NoDiggingDoesNotWinAndTheLosingScriptLoses) {
#ifndef HOLEWAY_SANITIZED  // balance again, and the idle runs go to the frame limit
  auto idle = Play(Write("idle.txt", "# nothing pressed\n"));
  EXPECT_NE(idle["result"], "win") << idle.dump();
  auto gateOnly = Play(Write("gate-only.txt", OnlyTheGateTap(Lines(SolutionOf(GetParam())))));
  EXPECT_NE(gateOnly["result"], "win") << "only the gate tapped: " << gateOnly.dump();
#endif
  if (std::filesystem::exists(SolutionOf(GetParam(), "-lose"))) {
    auto lost = Play(SolutionOf(GetParam(), "-lose"));
    EXPECT_EQ(lost["result"], "lose") << lost.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, Playthrough, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
