// Sound reaches a device only in window runs: SDL's disk driver (demanded through the
// environment) stands in for the sound card and writes what it is given to a file. A headless
// run never opens it; a window run's dig is heard in it; a saved "sound off" keeps it silent.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Harness.h"
#include "engine/Preferences.h"

namespace {

using harness::RunResult;

class SoundDevice : public harness::GameTest {
 protected:
  void SetUp() override {
    harness::GameTest::SetUp();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  // The float samples the device was given.
  std::vector<float> Written() const {
    std::ifstream f(device, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }
  static float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
  }
  RunResult Dig(bool headless) { return Play({"--frames", "90", "--input", harness::kDigScript}, headless); }

  std::string device = scratch / "device.raw";
};

TEST_F(SoundDevice, AHeadlessRunNeverOpensOne) {
  RunResult r = Dig(true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(device));
  EXPECT_EQ(r.err.find("sound"), std::string::npos) << "and says nothing about sound";
}

TEST_F(SoundDevice, AWindowRunPlaysTheDigIntoIt) {
  RunResult r = Dig(false);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<float> s = Written();
  ASSERT_GT(s.size(), 44100u / 2) << "the device ran for the run's second and a half";
  EXPECT_GT(Peak(s), 0.1f) << "the crunch of the dig";
  EXPECT_LE(Peak(s), 1.0f);
}

TEST_F(SoundDevice, SoundSwitchedOffInTheSaveKeepsItSilent) {
  Preferences::SetDataDir(scratch / "data");
  Preferences::SetString("Data",
                         R"({"Game":{"Level":{"Value":1},"Coins":{"Value":0},"LevelDisplay":{"Value":1},"TutorialShown":{"Value":false}},)"
                         R"("Settings":{"SoundEnabled":{"Value":false},"VibrationEnabled":{"Value":true}},"TutorialData":{"Passed":{"Value":[]}}})");
  Preferences::Save();
  Preferences::Close();
  Preferences::SetDataDir("");
  RunResult r = Dig(false);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<float> s = Written();
  ASSERT_FALSE(s.empty()) << "the device was open";
  EXPECT_EQ(Peak(s), 0.0f);
}

TEST_F(SoundDevice, AMachineWithoutOnePlaysSilentlyWithOneInformationLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  RunResult r = Dig(false);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  size_t at = r.err.find("[info] sound: no audio device");
  ASSERT_NE(at, std::string::npos) << r.err;
  const size_t line = r.err.find("sound:", at);
  EXPECT_EQ(r.err.find("sound:", line + 1), std::string::npos) << "one line, not one per effect";
  EXPECT_EQ(r.err.find("ALSA"), std::string::npos) << "nor the sound library's own complaints";
}

}  // namespace
