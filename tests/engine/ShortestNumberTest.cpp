// The hand-written shortest number text against the standard library's own, which the native
// build has: same digits, same form, for hand-picked edges and for many random bit patterns.
// The browser build's library has no floating-point to_chars to compare with, so there the
// file is empty.
#include <gtest/gtest.h>

#include <charconv>
#if __cpp_lib_to_chars >= 201611L
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/ShortestNumber.h"

namespace {

template <typename T>
std::string Standard(T v) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

TEST(ShortestNumber, EdgesAreWrittenAsTheStandardLibraryWritesThem) {
  const float floats[] = {0.1f, 0.5f, 1.0f, -2.5f, 100000.0f, 1e-5f, 0.0001f, 123456.0f, 1.17549435e-38f,
                          1e-45f, 3.40282347e+38f, 16777216.0f, 0.3f, 1.0f / 3.0f, 9.999999e-4f, -0.0f,
                          0.0f, 8388608.5f, 2e10f, 1234.5678f};
  for (float f : floats) EXPECT_EQ(ShortestText(f), Standard(f)) << Standard(f);
  const double doubles[] = {0.1, 0.3, 1.0 / 3.0, 1e23, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                            9007199254740993.0, 1e16, 123456789.0, 1e-7, 0.001, -1234.5, 4.35, 2.0 / 3.0,
                            9.5367431640625e-07, 0.1f, -0.0};
  for (double d : doubles) EXPECT_EQ(ShortestText(d), Standard(d)) << Standard(d);
}

TEST(ShortestNumber, PowersOfTwoWhereTheRoundingIntervalIsLopsided) {
  // Just above a power of two the gap below is half the gap above, which is where the digits
  // nearest the value and the shortest digits that read back part ways.
  for (int e = -140; e <= 127; ++e) {
    float f = std::ldexp(1.0f, e);
    ASSERT_EQ(ShortestText(f), Standard(f)) << "2^" << e;
  }
  for (int e = -1070; e <= 1023; e += 3) {
    double d = std::ldexp(1.0, e);
    ASSERT_EQ(ShortestText(d), Standard(d)) << "2^" << e;
  }
}

TEST(ShortestNumber, RandomBitPatternsMatchTheStandardLibrary) {
  std::mt19937_64 random(20261223);
  int floatsChecked = 0, doublesChecked = 0;
  while (floatsChecked < 30000) {
    float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (!std::isfinite(f)) continue;
    ++floatsChecked;
    ASSERT_EQ(ShortestText(f), Standard(f)) << std::bit_cast<uint32_t>(f);
  }
  while (doublesChecked < 15000) {
    double d = std::bit_cast<double>(static_cast<uint64_t>(random()));
    if (!std::isfinite(d)) continue;
    ++doublesChecked;
    ASSERT_EQ(ShortestText(d), Standard(d)) << std::bit_cast<uint64_t>(d);
  }
  // Values as components hold them: small, a few decimals.
  std::uniform_real_distribution<float> near(-50.0f, 50.0f);
  for (int i = 0; i < 30000; ++i) {
    float f = std::round(near(random) * 1000.0f) / 1000.0f;
    ASSERT_EQ(ShortestText(f), Standard(f));
  }
}

}  // namespace
#endif
