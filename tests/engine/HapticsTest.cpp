// Haptics reach the World's device: each pattern with its waveform while the switch is on,
// nothing while it is off, and no light tap that would cut an end-of-level pattern short.
#include <gtest/gtest.h>

#include "RecordingHaptics.h"
#include "engine/World.h"

namespace {

using Haptics::Pattern;

struct PatternCase {
  Pattern pattern;
  void (*play)();
  std::vector<int> waveform;
};

std::string PatternName(Pattern pattern) {
  switch (pattern) {
    case Pattern::Light:
      return "Light";
    case Pattern::Success:
      return "Success";
    case Pattern::Failure:
      return "Failure";
  }
  return "?";
}

class HapticsDevice : public ::testing::TestWithParam<PatternCase> {
 protected:
  World world;
};

TEST_P(HapticsDevice, APatternReachesTheDeviceWithItsWaveformOnlyWhileSwitchedOn) {
  auto record = RecordingHaptics::Install();
  GetParam().play();
  ASSERT_EQ(record->played.size(), 1u);
  EXPECT_EQ(record->played[0].first, GetParam().pattern);
  EXPECT_EQ(record->played[0].second, GetParam().waveform);
  EXPECT_EQ(Haptics::Waveform(GetParam().pattern), GetParam().waveform);
  EXPECT_EQ(Haptics::PlayedCount(GetParam().pattern), 1);

  Haptics::SetEnabled(false);
  world.Frame(1.0f);  // past any pattern still playing
  GetParam().play();
  EXPECT_EQ(record->played.size(), 1u) << "the switch is off";
  EXPECT_EQ(Haptics::PlayedCount(GetParam().pattern), 1);
  Haptics::SetEnabled(true);
  GetParam().play();
  EXPECT_EQ(record->played.size(), 2u);
}

// Vibrate and pause times in milliseconds, starting and ending with a vibration.
INSTANTIATE_TEST_SUITE_P(Patterns, HapticsDevice,
                         ::testing::Values(PatternCase{Pattern::Light, Haptics::Light, {12}},
                                           PatternCase{Pattern::Success, Haptics::Success, {40, 70, 40}},
                                           PatternCase{Pattern::Failure, Haptics::Failure, {60, 90, 260}}),
                         [](const auto& info) { return PatternName(info.param.pattern); });

TEST(Haptics, LightTapsWaitUntilTheEndPatternHasPlayedAndEveryOneIsStillCounted) {
  World world;
  auto record = RecordingHaptics::Install();
  Haptics::Success();  // 150 ms long
  world.Frame(0.1f);
  Haptics::Light();
  EXPECT_EQ(record->played.size(), 1u) << "a dig's tap would cut the win's pattern short";
  EXPECT_EQ(Haptics::PlayedCount(Pattern::Light), 1);
  world.Frame(0.1f);
  Haptics::Light();
  ASSERT_EQ(record->played.size(), 2u);
  EXPECT_EQ(record->played[1].first, Pattern::Light);
  Haptics::Failure();  // an end pattern is never held back
  EXPECT_EQ(record->played.size(), 3u);
}

TEST(Haptics, ANewWorldHasNoDeviceAndPlaysIntoNothing) {
  std::shared_ptr<HapticsRecord> record;
  {
    World first;
    record = RecordingHaptics::Install();
    EXPECT_NE(Haptics::CurrentDevice(), nullptr);
  }
  World second;
  EXPECT_EQ(Haptics::CurrentDevice(), nullptr);
  Haptics::Failure();
  EXPECT_TRUE(record->played.empty());
  EXPECT_EQ(Haptics::PlayedCount(Pattern::Failure), 1);
}

}  // namespace
