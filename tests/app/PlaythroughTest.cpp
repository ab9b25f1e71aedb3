// Every level of the campaign played headless through the executable from its recorded
// solution (assets/solutions/<N>.txt) on a landscape 1280 x 720, an upright 720 x 1280 and a
// phone's 360 x 640: won with three stars within a frame limit (on three seeds sideways), lost by
// each of its losing scripts (<N>-lose.txt, <N>-lose2.txt, ...) and won with exactly two stars by
// its two-star script (<N>-2star.txt) where it has one. The recorded presses are points on the
// blocks, so they land on the same blocks whatever the screen and the camera show. On the
// landscape screen the level's balance too: still won with every press moved 24 pixels (a
// fingertip) in each of eight directions (no pixel hunt), not won when the presses before the
// gate tap are left out (the digging is the puzzle).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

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

struct Screen {
  int width, height;
};
void PrintTo(const Screen& s, std::ostream* out) { *out << s.width << "x" << s.height; }

// Under the sanitizers every level still plays its scripts, on seed 1, sideways and upright at
// phone size: the other seeds, the larger upright screen and the balance tests test the levels,
// not new code, at five times the cost there.
#ifdef HOLEWAY_SANITIZED
const std::vector<int> kSeeds = {1};
const std::vector<Screen> kScreens = {{1280, 720}, {360, 640}};
#else
const std::vector<int> kSeeds = {1, 2, 3};
const std::vector<Screen> kScreens = {{1280, 720}, {720, 1280}, {360, 640}};
#endif

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Held(const std::string& line) { return line.rfind("1 ", 0) == 0; }

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << line << "\n";
  return out.str();
}

// The script with every press placed (dx, dy) pixels away from where its place shows.
std::string Shifted(std::vector<std::string> lines, int dx, int dy) {
  size_t frame = 0;
  while (frame < lines.size() && (lines[frame].empty() || lines[frame][0] == '#' || lines[frame].rfind("screen", 0) == 0))
    ++frame;
  lines.insert(lines.begin() + static_cast<long>(frame), "offset " + std::to_string(dx) + " " + std::to_string(dy));
  return Joined(lines);
}

// The script with every press before the last one (the gate tap) released.
std::string OnlyTheGateTap(std::vector<std::string> lines) {
  size_t gateTap = lines.size();
  while (gateTap > 0 && !Held(lines[gateTap - 1])) --gateTap;
  while (gateTap > 0 && Held(lines[gateTap - 1])) --gateTap;
  for (size_t i = 0; i < gateTap; ++i)
    if (Held(lines[i])) lines[i][0] = '0';
  return Joined(lines);
}

// Headless runs of one level, each on fresh progress.
class LevelRuns {
 protected:
  // The closing line of a run of `level` on `screen`: to the level's end, or for `frames` frames.
  nlohmann::json Play(int level, const std::string& script, Screen screen, int seed = 1, int frames = 0) {
    std::string data = scratch / ("data" + std::to_string(runs++));
    std::vector<std::string> args = {"--headless", "--assets", kCampaignAssets, "--level", std::to_string(level),
                                     "--input", script, "--seed", std::to_string(seed), "--data-dir", data,
                                     "--width", std::to_string(screen.width), "--height", std::to_string(screen.height)};
    if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
    harness::RunResult r = harness::Run(args, "", scratch);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A press the view does not show is one no player could make on this screen.
    if (pressesMustShow) EXPECT_EQ(r.err.find(" presses at "), std::string::npos) << r.err;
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
  bool pressesMustShow = true;  // the shifted presses of the balance runs may leave the screen's edge
};

// A level on a screen shape.
class Playthrough : public LevelRuns, public ::testing::TestWithParam<std::tuple<int, Screen>> {
 protected:
  int level() const { return std::get<0>(GetParam()); }
  Screen screen() const { return std::get<1>(GetParam()); }
};

TEST_P(Playthrough, TheSolutionWinsWithThreeStars) {
  // The seeds vary the level's chances, which no screen changes: the upright screens, which
  // change only where the presses show, play seed 1.
  const bool landscape = screen().width == 1280 && screen().height == 720;
  for (int seed : landscape ? kSeeds : std::vector<int>{1}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto line = Play(level(), SolutionOf(level()), screen(), seed);
    EXPECT_EQ(line["level"], level());
    EXPECT_EQ(line["result"], "win") << line.dump();
    EXPECT_EQ(line["stars"], 3) << line.dump();
    EXPECT_LE(line["frames"], kFrameLimit) << line.dump();
  }
}

// The level's losing scripts: <N>-lose.txt, then <N>-lose2.txt, <N>-lose3.txt, ... as far as they go.
std::vector<std::string> LosingScriptsOf(int level) {
  std::vector<std::string> scripts;
  for (int k = 1; std::filesystem::exists(SolutionOf(level, k == 1 ? "-lose" : "-lose" + std::to_string(k))); ++k)
    scripts.push_back(SolutionOf(level, k == 1 ? "-lose" : "-lose" + std::to_string(k)));
  return scripts;
}

TEST_P(Playthrough, EveryLosingScriptLoses) {
  const auto scripts = LosingScriptsOf(level());
  if (scripts.empty()) GTEST_SKIP() << "no losing script";
  for (const auto& script : scripts) {
    SCOPED_TRACE(script);
    auto lost = Play(level(), script, screen());
    EXPECT_EQ(lost["result"], "lose") << lost.dump();
    EXPECT_LE(lost["frames"], kFrameLimit) << lost.dump();
  }
}

TEST_P(Playthrough, TheTwoStarScriptWinsWithTwoStars) {
  if (!std::filesystem::exists(SolutionOf(level(), "-2star"))) GTEST_SKIP() << "no two-star script";
  auto line = Play(level(), SolutionOf(level(), "-2star"), screen());
  EXPECT_EQ(line["result"], "win") << line.dump();
  EXPECT_EQ(line["stars"], 2) << line.dump();
}

INSTANTIATE_TEST_SUITE_P(Campaign, Playthrough, ::testing::Combine(::testing::ValuesIn(ShippedLevels()), ::testing::ValuesIn(kScreens)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Screen>>& info) {
                           Screen s = std::get<1>(info.param);
                           return "Level" + std::to_string(std::get<0>(info.param)) + "_" + std::to_string(s.width) + "x" +
                                  std::to_string(s.height);
                         });

// A level's balance, on the screen its solution was recorded on.
class PlaythroughBalance : public LevelRuns, public ::testing::TestWithParam<int> {
 protected:
  PlaythroughBalance() { pressesMustShow = false; }
  static constexpr Screen kLandscape{1280, 720};
};

TEST_P(PlaythroughBalance, TheSolutionStillWinsWithEveryPressMovedAFingertip) {
#ifdef HOLEWAY_SANITIZED
  GTEST_SKIP() << "balance, not code: the normal build plays the shifted presses";
#endif
  const auto lines = Lines(SolutionOf(GetParam()));
  // 24 pixels along the axes, and as near 24 as whole pixels go along the diagonals.
  const std::pair<int, int> moves[] = {{24, 0}, {-24, 0}, {0, 24}, {0, -24}, {17, 17}, {17, -17}, {-17, 17}, {-17, -17}};
  for (auto [dx, dy] : moves) {
    SCOPED_TRACE("moved " + std::to_string(dx) + "," + std::to_string(dy));
    auto line = Play(GetParam(), Write("moved.txt", Shifted(lines, dx, dy)), kLandscape);
    EXPECT_EQ(line["result"], "win") << line.dump();
  }
}

TEST_P(PlaythroughBalance, NoDiggingDoesNotWin) {
#ifdef HOLEWAY_SANITIZED
  GTEST_SKIP() << "balance again, and the idle runs go to the frame limit";
#endif
  auto idle = Play(GetParam(), Write("idle.txt", "# nothing pressed\n"), kLandscape, 1, kFrameLimit);
  EXPECT_NE(idle["result"], "win") << idle.dump();
  auto gateOnly = Play(GetParam(), Write("gate-only.txt", OnlyTheGateTap(Lines(SolutionOf(GetParam())))), kLandscape, 1,
                       kFrameLimit);
  EXPECT_NE(gateOnly["result"], "win") << "only the gate tapped: " << gateOnly.dump();
}

INSTANTIATE_TEST_SUITE_P(Campaign, PlaythroughBalance, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
