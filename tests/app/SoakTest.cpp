// The campaign played again and again in one process: every level from its solution with random
// digging on top (a random stroke wherever the solution is not pressing), resident memory flat
// from the end of the first round (which loads every level's prefabs and animations once) to
// the end of the last, and no error line. Short form here (two rounds); the long form is
//   HOLEWAY_SOAK_ROUNDS=10 build/bin/app_tests --gtest_filter='Soak*'
// and its figures are in the README's "Levels" section.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "Harness.h"
#include "app/GamePressPlacer.h"
#include "app/MemoryWatch.h"
#include "app/Session.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/input/InputScript.h"
#include "engine/input/RandomStrokes.h"

namespace {

const std::string kSoakAssets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
constexpr long kSoakFramesPerLevel = 1100;  // a level the random holes spoiled is left after 18 s
constexpr long kSoakMaxGrowthKiB = 4096;    // from the end of the first round to the peak after it

int SoakRounds() {
  const char* text = std::getenv("HOLEWAY_SOAK_ROUNDS");
  int rounds = text ? std::atoi(text) : 2;
#ifdef HOLEWAY_SANITIZED
  // The sanitizers' allocator keeps freed memory back, so rounds are not compared there; one
  // round still plays every level under them.
  if (!text) return 1;
#endif
  return rounds < 2 ? 2 : rounds;
}

// Plays level `level` once: its solution's presses, random strokes between them.
void PlayLevel(int level, RandomStrokes& strokes) {
  std::string error;
  auto script = InputScript::Load(kSoakAssets + "/solutions/" + std::to_string(level) + ".txt", error);
  ASSERT_TRUE(script) << error;
  Session session;
  SessionSetup setup;
  setup.assetsDir = kSoakAssets;
  setup.level = level;
  bool badValue = false;
  ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
  const Vector2 screen = session.world().screenSize;
  GamePressPlacer placer(session.world());
  for (long frame = 0; frame < kSoakFramesPerLevel && !session.outcome().ended; ++frame) {
    InputFrame f = script->FrameAt(static_cast<size_t>(frame), screen, &placer);
    InputFrame random = strokes.Next(screen);
    if (!f.held) f = random;
    session.Step(1.0f / 60.0f, f.held, f.position);
    ASSERT_FALSE(session.loadFailed()) << "level " << level;
  }
}

TEST(Soak, TheCampaignPlayedRoundAfterRoundKeepsMemoryFlatAndLogsNoError) {
  harness::ScratchDir scratch;
  Preferences::SetDataDir(scratch / "data");
  int levels = 0;
  while (std::filesystem::exists(kSoakAssets + "/levels/level" + std::to_string(levels + 1) + ".json")) ++levels;
  ASSERT_GT(levels, 0);

  LogCapture log;
  RandomStrokes strokes(17);
  long warm = 0, peak = 0;
  for (int round = 0; round < SoakRounds(); ++round) {
    for (int level = 1; level <= levels; ++level) {
      ASSERT_NO_FATAL_FAILURE(PlayLevel(level, strokes)) << "round " << round + 1;
      if (round > 0) peak = std::max(peak, MemoryWatch::ResidentKiB());
    }
    if (round == 0) warm = MemoryWatch::ResidentKiB();
    std::cout << "round " << round + 1 << ": " << MemoryWatch::ResidentKiB() << " KiB resident (after round 1: " << warm
              << ", peak since: " << peak << ")\n";
  }
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  for (const LogLine& line : log.Lines())
    if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
#ifndef HOLEWAY_SANITIZED
  if (warm > 0) {
    EXPECT_LE(peak - warm, kSoakMaxGrowthKiB);
  }
#endif
}

}  // namespace
