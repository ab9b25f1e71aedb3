// Authored curves (Hermite between keys, clamped outside) and the seedable random generator.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

#include "engine/AnimationCurve.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace {

// A key is time, value, arriving slope, leaving slope. Evaluate has to sort the keys out, then use
// s = (time - start) / length and multiply each slope by the length. At time 1 that is 0.5 + 0.5 +
// 0.25 = 1.25.
TEST(AnimationCurve, HermiteBetweenKeysUsesTheTangentsScaledToTheSegment) {
  // Keys (0, 0) leaving with slope 2, (2, 1) arriving with slope -1, (3, 4) flat.
  AnimationCurve curve({{2, 1, -1, 0}, {0, 0, 0, 2}, {3, 4, 0, 0}});  // given out of order
  struct Case {
    float time, expected;
  };
  const Case cases[] = {
      {0.0f, 0.0f},
      // s = 0.5 on the first segment (length 2): 0.125*2*2 + 0.5*1 - 0.125*2*(-1)
      {1.0f, 1.25f},
      // s = 0.25: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875
      {0.5f, 0.140625f * 2 * 2 + 0.15625f - 0.046875f * 2 * -1},
      {2.0f, 1.0f},   // on a key: its value
      {2.5f, 2.5f},   // flat tangents on both ends of a segment: halfway is the midpoint
      {3.0f, 4.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
  // The first segment leaves the first key with slope 2.
  EXPECT_NEAR((curve.Evaluate(0.001f) - curve.Evaluate(0.0f)) / 0.001f, 2.0f, 0.01f);
}

TEST(AnimationCurve, ClampedOutsideItsKeysAndEmptyGivesZero) {
  // The arguments are time, value, time, value: the line runs from 2 at 0.5 to 3 at 1, so time 0
  // already lies before the first key.
  AnimationCurve curve = AnimationCurve::Linear(0.5f, 2.0f, 1.0f, 3.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(-10.0f), 2.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 3.0f);
  // Infinity has to be clamped before any interpolation, where it would turn into infinities and
  // NaN.
  EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 3.0f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  // The slopes of 1 must not carry on past a lone key: they would give 6.6 at time 0 and 7.6 at
  // time 1.
  AnimationCurve single({{0.4f, 7.0f, 1.0f, 1.0f}});
  EXPECT_FLOAT_EQ(single.Evaluate(0.0f), 7.0f);
  EXPECT_FLOAT_EQ(single.Evaluate(1.0f), 7.0f);
}

TEST(AnimationCurve, NotANumberTimeGivesAKeyValueNotGarbage) {
  AnimationCurve curve = AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 3.0f);
  curve.AddKey({0.5f, 10.0f, 0, 0});
  // NaN fails every ordered comparison, so clamping by < and > alone can let it through. The value
  // expected is the first key's.
  float v = curve.Evaluate(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(v, 2.0f);
}

TEST(AnimationCurve, Presets) {
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Steps of 0.125 are exact in binary, so the loop does reach t = 1 and checks both ends.
  for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
    EXPECT_NEAR(linear.Evaluate(t), t, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(t), t * t * (3 - 2 * t), 1e-6f);  // smoothstep
    EXPECT_NEAR(ease.Evaluate(t) + ease.Evaluate(1 - t), 1.0f, 1e-6f);
  }
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  // From 10 at time 2 to 2 at time 6 the slope is -2, so time 3 gives 8.
  EXPECT_NEAR(AnimationCurve::Linear(2, 10, 6, 2).Evaluate(3), 8.0f, 1e-5f);
  EXPECT_NEAR(AnimationCurve::EaseInOut(1, 5, 3, 9).Evaluate(2), 7.0f, 1e-5f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.7f), 4.0f);

  // The keys go in at times 1, 0 and 0.5; AddKey must keep them sorted, which puts the last one at
  // index 1.
  AnimationCurve added;
  added.AddKey({1, 1, 0, 0});
  added.AddKey({0, 0, 0, 0});
  added.AddKey({0.5f, 5, 0, 0});
  ASSERT_EQ(added.length(), 3);
  EXPECT_FLOAT_EQ(added.keys()[1].time, 0.5f);
  EXPECT_FLOAT_EQ(added.Evaluate(0.5f), 5.0f);
}

TEST(Random, RepeatsFromASeed) {
  World world;
  auto draw = [](uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      // Integer arguments pick the overload that leaves out the upper end; the next line picks the
      // float one. Mixing the three calls checks that a seed fixes them all together.
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-1.0f, 1.0f));
      out.push_back(Random::Value());
    }
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

TEST(Random, StaysInRange) {
  World world;
  Random::InitState(1);
  struct IntCase {
    int lo, hi;
  };
  // The last two ranges are 4000000000 and 4294967295 wide, more than an int holds, so hi - lo
  // must not be computed in int.
  for (IntCase c : {IntCase{0, 5}, IntCase{-3, 3}, IntCase{10, 11}, IntCase{-2000000000, 2000000000},
                    IntCase{INT_MIN, INT_MAX}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
    }
    // Only the narrow ranges, 5, 6 and 1 wide, can show all their values in 2000 draws. The
    // subtraction is widened first because the wide ranges would overflow it.
    if (static_cast<long long>(c.hi) - c.lo <= 6) {
      EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.hi) - c.lo);  // every value comes up
    }
  }
  // An empty or reversed integer range gives its minimum.
  EXPECT_EQ(Random::Range(4, 4), 4);
  // The minimum here means the first argument, even when it is the larger one.
  EXPECT_EQ(Random::Range(5, 2), 5);

  for (auto [lo, hi] : {std::pair{0.0f, 1.0f}, std::pair{-5.5f, -5.0f}, std::pair{0.1f, 0.3f}, std::pair{3.0f, 3.0f}}) {
    for (int i = 0; i < 2000; ++i) {
      float v = Random::Range(lo, hi);
      // Unlike the integer range, the float range may return its upper end, and 3 to 3 has to give
      // exactly 3.
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  // Each starts at the opposite end, so the draws have to pull them apart. An even spread would
  // miss the lowest hundredth in 2000 draws about twice in a billion tries.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
}

}  // namespace
