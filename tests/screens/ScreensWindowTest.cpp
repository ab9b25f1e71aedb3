// The screens as a player meets them, in the game's window under a private Xvfb, driven by input
// scripts: level 1 won and its stars seen on the win screen, then on to level 2; a level lost and
// tried again; the sound and vibration toggles kept when the program starts again; a pause and a
// resume. The buttons are pressed where a 1280 x 720 window shows them (canvas units are pixels
// there). Under Xvfb the window draws at about 16 frames a second, so the long plays after the
// shot run headless, which plays the same frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stb/stb_image.h>  // its implementation comes with the renderer's image reader

#include "app/Harness.h"
#include "engine/Preferences.h"

namespace screens_test {
namespace {

const std::string kGameAssets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
const std::string kSolution1 = kGameAssets + "/solutions/1.txt";

// Where the screens' buttons are, in pixels from the bottom-left of a 1280 x 720 window.
constexpr int kNextY = 213;      // the win screen's "Next level"
constexpr int kRetryY = 248;     // the lose screen's "Try again"
constexpr int kSettingsY = 236;  // the pause panel's "Settings"
constexpr int kTogglesY = 142;   // its sound (x 580) and vibration (x 700) toggles

std::string Click(int x, int y) {
  return "1 " + std::to_string(x) + " " + std::to_string(y) + "\n0 " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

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
  // The pixel at (x, y) counted from the bottom-left, as scripts count.
  std::array<int, 3> At(int x, int y) const {
    size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool Gold(const std::array<int, 3>& c) { return c[0] > 200 && c[1] > 140 && c[2] < 130; }

class ScreensWindow : public harness::GameTest {
 protected:
  // Writes a script: `body` after the screen line.
  std::string Script(const std::string& name, const std::string& body) {
    std::string path = scratch / name;
    std::ofstream(path) << "screen 1280 720\n" << body;
    return path;
  }
  harness::RunResult Game(std::vector<std::string> args, bool headless = false) {
    args.insert(args.end(), {"--assets", kGameAssets});
    return Play(args, headless);
  }
  static nlohmann::json Summary(const harness::RunResult& r) { return nlohmann::json::parse(r.LastLine()); }
  // The saved record of the scratch preference folder.
  nlohmann::json Saved() {
    Preferences::SetDataDir(scratch / "data");
    std::string text = Preferences::GetString("Data");
    Preferences::Close();
    Preferences::SetDataDir("");
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
  }
};

TEST_F(ScreensWindow, WinningLevelOneShowsThreeStarsAndNextLevelOpensLevelTwo) {
  // The solution wins at frame 870; the screen fades in and the last star has popped by 990.
  const std::string won = harness::ReadAll(kSolution1) + "200x 0 640 " + std::to_string(kNextY) + "\n";
  harness::RunResult shown =
      Game({"--input", Script("won.txt", won), "--frames", "990", "--screenshot", scratch / "win.png"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(Summary(shown)["result"], "win");
  EXPECT_EQ(Summary(shown)["stars"], 3);
  Picture win;
  ASSERT_TRUE(win.Load(scratch / "win.png"));
  for (auto [x, y] : {std::pair{490, 378}, std::pair{640, 398}, std::pair{790, 378}})
    EXPECT_TRUE(Gold(win.At(x, y))) << "a gold star at " << x << "," << y;
  EXPECT_FALSE(Gold(win.At(640, 330))) << "the panel shows between the stars and the button";

  // The same play headless (it runs the same frames), on to the button.
  const std::string onward = harness::ReadAll(kSolution1) + "130x 0 640 213\n" + Click(640, kNextY) + "40x 0 0 0\n";
  harness::RunResult next = Game({"--input", Script("onward.txt", onward), "--frames", "1050"}, true);
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(Summary(next)["level"], 2);
  EXPECT_EQ(Summary(next)["scene"], "Level2");
  EXPECT_EQ(Summary(next)["result"], "running");
}

TEST_F(ScreensWindow, ALostLevelIsPlayedAgainFromTryAgain) {
  // The gate opened with no hole dug: the squad runs into the pool (lost at frame 576).
  const std::string lost = "10x 0 0 0\n2x 1 429 623\n" "620x 0 640 " + std::to_string(kRetryY) + "\n" +
                           Click(640, kRetryY) + "60x 0 0 0\n";
  harness::RunResult r = Game({"--input", Script("lost.txt", lost), "--frames", "690"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Summary(r)["level"], 1);
  EXPECT_EQ(Summary(r)["scene"], "Level1");
  EXPECT_EQ(Summary(r)["result"], "running") << "a fresh level 1, not the lost one";

  harness::RunResult events = Game({"--analytics-dump"}, true);
  ASSERT_EQ(events.exitCode, 0) << events.err;
  int starts = 0, fails = 0;
  for (size_t at = 0; (at = events.out.find("\"level_start\"", at)) != std::string::npos; ++at) ++starts;
  for (size_t at = 0; (at = events.out.find("\"level_finish\"", at)) != std::string::npos; ++at) ++fails;
  EXPECT_EQ(starts, 2) << events.out;
  EXPECT_EQ(fails, 1);
}

TEST_F(ScreensWindow, TheSoundAndVibrationTogglesAreKeptWhenTheProgramStartsAgain) {
  const std::string open = "10x 0 0 0\n0 0 0 back\n5x 0 0 0\n" + Click(640, kSettingsY) + "20x 0 0 0\n";
  // Both toggles within the save's one-second interval: the second write waits for the end of it,
  // or for the program's end.
  const std::string both = open + Click(580, kTogglesY) + "5x 0 0 0\n" + Click(700, kTogglesY) + "3x 0 0 0\n";
  harness::RunResult first = Game({"--input", Script("both.txt", both), "--frames", "50"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  nlohmann::json saved = Saved();
  EXPECT_EQ(saved["Settings"]["SoundEnabled"]["Value"], false);
  EXPECT_EQ(saved["Settings"]["VibrationEnabled"]["Value"], false);

  // The next run starts from the kept flags: one press of the sound toggle turns sound back on,
  // vibration stays off. Its panel, open, is shot with both icons showing off first.
  harness::RunResult look = Game({"--input", Script("look.txt", open), "--frames", "40", "--screenshot", scratch / "settings.png"});
  ASSERT_EQ(look.exitCode, 0) << look.err;
  harness::RunResult second =
      Game({"--input", Script("sound.txt", open + Click(580, kTogglesY) + "3x 0 0 0\n"), "--frames", "45"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  saved = Saved();
  EXPECT_EQ(saved["Settings"]["SoundEnabled"]["Value"], true);
  EXPECT_EQ(saved["Settings"]["VibrationEnabled"]["Value"], false);
}

TEST_F(ScreensWindow, ThePauseHoldsGameTimeWhileTheWindowDrawsItsPanel) {
  // Frames 32 to 92 run paused: of 121 frames, 60 move the game on.
  const std::string pause = "30x 0 0 0\n0 0 0 back\n60x 0 0 0\n0 0 0 back\n30x 0 0 0\n";
  harness::RunResult r = Game({"--input", Script("pause.txt", pause), "--frames", "121"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NEAR(Summary(r)["seconds"].get<double>(), 1.0, 1e-3);
  EXPECT_EQ(Summary(r)["frames"], 121);

  harness::RunResult paused = Game({"--input", Script("pause.txt", pause), "--frames", "70", "--screenshot", scratch / "paused.png"});
  ASSERT_EQ(paused.exitCode, 0) << paused.err;
  EXPECT_NEAR(Summary(paused)["seconds"].get<double>(), 31.0 / 60.0, 1e-3);
  Picture p;
  ASSERT_TRUE(p.Load(scratch / "paused.png"));
  const auto resume = p.At(490, 638 - 120 - 42);  // the green "Resume" button, left of its label
  EXPECT_GT(resume[1], resume[0] + 40) << "the pause panel is drawn";
  const auto dimmed = p.At(100, 360);
  EXPECT_LT(dimmed[0] + dimmed[1] + dimmed[2], 3 * 140) << "the level behind it is dimmed";
}

}  // namespace
}  // namespace screens_test
