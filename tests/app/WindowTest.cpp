// The executable as a player meets it: the level rendered in a window under Xvfb, a hole dug by
// an input script showing as background where ground was, and window and headless runs of the
// same script and seed ending in the same state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

// The PNG reader's implementation comes with the renderer's library.
#include <stb/stb_image.h>

#include "Harness.h"

namespace {

using harness::RunResult;
using harness::ScratchDir;

using harness::kDigScript;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::string& path) {
    int n = 0;
    unsigned char* p = stbi_load(path.c_str(), &width, &height, &n, 3);
    if (!p) return false;
    rgb.assign(p, p + static_cast<size_t>(width) * height * 3);
    stbi_image_free(p);
    return true;
  }
  // Pixel at (x, y), y counted from the top as in the file.
  std::array<int, 3> At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

int Difference(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}
bool LooksLikeGround(const std::array<int, 3>& c) { return c[0] > c[2] + 30; }  // sandy: red over blue
bool LooksLikeSky(const std::array<int, 3>& c) { return c[2] > c[0] + 30; }

using Window = harness::GameTest;

TEST_F(Window, ADugHoleShowsTheBackgroundWhereGroundWas) {
  RunResult before = Play({"--frames", "80", "--screenshot", scratch / "before.png"}, false);
  ASSERT_EQ(before.exitCode, 0) << before.err;
  RunResult after = Play({"--frames", "80", "--input", kDigScript, "--screenshot", scratch / "after.png"}, false);
  ASSERT_EQ(after.exitCode, 0) << after.err;
  Picture a, b;
  ASSERT_TRUE(a.Load(scratch / "before.png"));
  ASSERT_TRUE(b.Load(scratch / "after.png"));
  ASSERT_EQ(a.width, 1280);
  ASSERT_EQ(a.height, 720);

  // Not a blank frame: sky above, ground below, many distinct colours.
  std::set<int> colours;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3 * 97) colours.insert(a.rgb[i] << 16 | a.rgb[i + 1] << 8 | a.rgb[i + 2]);
  EXPECT_GT(colours.size(), 100u);
  EXPECT_TRUE(LooksLikeSky(a.At(200, 150)));

  // Where the finger pressed (756, 280 from the bottom): ground before, background after, the
  // same colour as the sky at that height in the gap between two blocks.
  const int x = 756, y = 720 - 280;
  const std::array<int, 3> skyInGap = a.At(525, y);
  ASSERT_TRUE(LooksLikeSky(skyInGap));
  EXPECT_TRUE(LooksLikeGround(a.At(x, y)));
  EXPECT_TRUE(LooksLikeSky(b.At(x, y)));
  EXPECT_LE(Difference(b.At(x, y), skyInGap), 12);
  int opened = 0;
  for (int dy = -20; dy <= 20; dy += 4)
    for (int dx = -20; dx <= 20; dx += 4)
      if (LooksLikeGround(a.At(x + dx, y + dy)) && LooksLikeSky(b.At(x + dx, y + dy))) ++opened;
  EXPECT_GT(opened, 60);  // of 121 samples around the press; the cut walls cover some

  // Ground nobody touched is unchanged.
  for (auto [px, py] : {std::pair{240, 480}, std::pair{1100, 540}, std::pair{200, 150}})
    EXPECT_LE(Difference(a.At(px, py), b.At(px, py)), 2) << px << "," << py;
}

TEST_F(Window, WindowAndHeadlessRunsOfOneScriptAndSeedEndTheSame) {
  RunResult headless = Play({"--frames", "90", "--seed", "7", "--input", kDigScript, "--digest"}, true);
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  RunResult window = Play({"--frames", "90", "--seed", "7", "--input", kDigScript, "--digest"}, false);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  EXPECT_EQ(window.LastLine(), headless.LastLine());  // the digest too
  auto j = nlohmann::json::parse(headless.LastLine());
  EXPECT_EQ(j["level"], 1);
  EXPECT_EQ(j["result"], "running");
  EXPECT_EQ(j["stars"], 0);
  EXPECT_EQ(j["frames"], 90);
  EXPECT_NEAR(j["seconds"].get<double>(), 1.5, 1e-3);

  // The dig changed the ground: an untouched run ends with other triangle counts.
  RunResult idle = Play({"--frames", "90", "--seed", "7"}, true);
  ASSERT_EQ(idle.exitCode, 0) << idle.err;
  EXPECT_NE(nlohmann::json::parse(idle.LastLine())["groundTriangles"], j["groundTriangles"]);

  // What a window run records replays headless to the same end.
  RunResult recorded =
      Play({"--frames", "90", "--seed", "7", "--input", kDigScript, "--record", scratch / "rec.txt", "--digest"}, false);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  RunResult replayed = Play({"--frames", "90", "--seed", "7", "--input", scratch / "rec.txt", "--digest"}, true);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(replayed.LastLine(), headless.LastLine());
}

TEST_F(Window, AWindowWithoutVsyncIsPacedToSixtyFramesPerSecondOfGameTime) {
  // Xvfb has no vsync and reports no refresh rate; unpaced, a small window runs hundreds of frames
  // a second. Paced, each step after the first is at least 1/60 s less the pacer's millisecond.
  RunResult r = harness::Run({"--level", "1", "--data-dir", scratch / "data", "--width", "320", "--height", "180",
                              "--frames", "60"},
                             display.display(), scratch);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto j = nlohmann::json::parse(r.LastLine());
  EXPECT_EQ(j["frames"], 60);
  EXPECT_GE(j["seconds"].get<double>(), 0.9);
}

TEST_F(Window, HeadlessWithoutAFrameLimitStopsAfterTenMinutesOfGameTime) {
  RunResult r = Play({}, true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto j = nlohmann::json::parse(r.LastLine());
  EXPECT_EQ(j["result"], "running");
  EXPECT_NEAR(j["seconds"].get<double>(), 600.0, 0.05);
  EXPECT_EQ(j["frames"], 36000);
}

TEST_F(Window, BadValuesAndBrokenLevelsAreOneLineErrors) {
  RunResult bad = Play({"--frames", "-3"}, true);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--frames"), std::string::npos) << bad.err;
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  EXPECT_TRUE(bad.out.empty());

  std::ofstream(scratch / "bad-script.txt") << "1 10 10\nheld 3 4\n";
  RunResult script = Play({"--input", scratch / "bad-script.txt"}, true);
  EXPECT_EQ(script.exitCode, 2);
  EXPECT_NE(script.err.find("bad-script.txt:2"), std::string::npos) << script.err;

  // A level file that does not read ends the run with the loader's line naming file and field.
  std::filesystem::create_directories(scratch / "assets/levels");
  std::filesystem::create_directories(scratch / "assets/scenes");
  for (const char* file : {"project.json", "scenes/start.json"})
    std::filesystem::copy_file(std::string(HOLEWAY_SOURCE_DIR) + "/assets/" + file, scratch / ("assets/" + std::string(file)));
  std::ofstream(scratch / "assets/levels/level1.json")
      << R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "fields": {"fieldOfView": "wide"}}]}]})";
  RunResult broken = Play({"--assets", scratch / "assets"}, true);
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("level1.json"), std::string::npos) << broken.err;
  EXPECT_NE(broken.err.find("fieldOfView"), std::string::npos) << broken.err;
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1) << broken.err;
  EXPECT_TRUE(broken.out.empty());
}

// Data a level needs and cannot have ends the run at once, in the window as headless: a refused
// animation controller left level 16's arena fighting for ever, and a level with no objects
// played ten minutes of nothing.
TEST_F(Window, ALevelMissingWhatItNeedsDoesNotStartInTheWindowOrHeadless) {
  const std::string assets = scratch / "assets";
  std::filesystem::copy(std::string(HOLEWAY_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets + "/animation/Character.controller.json") << R"({"initial": "Nowhere", "states": {}})";
  std::ofstream(assets + "/levels/level2.json") << R"({"objects": []})";
  struct Case {
    const char* level;
    const char* line;  // a part of the one line
  };
  const Case cases[] = {
      {"16", "component \"Animator\": animation/Character.controller.json: \"states\": expected at least one state"},
      {"2", "levels/level2.json: the scene has no objects, so there is nothing to play"},
  };
  for (const Case& c : cases) {
    for (bool headless : {true, false}) {
      SCOPED_TRACE(std::string("level ") + c.level + (headless ? " headless" : " in the window"));
      RunResult r = Play({"--assets", assets, "--level", c.level}, headless);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
  }
}

}  // namespace
