// Long unattended play: random digging over level 1 keeps resident memory flat once the level
// is warm, and nothing goes wrong enough to log an error. The README's "Long play" section has
// the figures of the 100,000-frame run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Harness.h"

namespace {

using harness::RunResult;

using LongPlay = harness::GameTest;

// Growth allowed from the end of the warm-up (frame 1000) to the peak: a leak of a kilobyte a
// frame fails it within these 4000 frames. A sound run grows by about 500 KiB.
constexpr long kMaxGrowthKiB = 4096;

TEST_F(LongPlay, RandomDiggingKeepsMemoryFlatAndLogsNoError) {
  RunResult r = Play({"--frames", "5000", "--random-dig", "9", "--memory"}, true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  auto j = nlohmann::json::parse(r.LastLine());
  long warm = j["memory"]["afterWarmUpKiB"], peak = j["memory"]["peakKiB"];
  ASSERT_GT(warm, 0) << r.out;
#ifndef HOLEWAY_SANITIZED
  EXPECT_LE(peak - warm, kMaxGrowthKiB) << r.out;
#else
  // AddressSanitizer holds freed memory back for a while, so resident memory grows by design;
  // LeakSanitizer checks for leaks in this build instead.
  (void)peak;
#endif

  // It did dig: an idle run keeps more of the ground.
  RunResult idle = Play({"--frames", "5000"}, true);
  ASSERT_EQ(idle.exitCode, 0) << idle.err;
  EXPECT_LT(j["groundTriangles"].get<long>(), nlohmann::json::parse(idle.LastLine())["groundTriangles"].get<long>());
}

}  // namespace
