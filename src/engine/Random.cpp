#include "engine/Random.h"

#include <random>

#include "engine/World.h"

namespace {
struct RandomState {
  std::mt19937 generator{12345u};
};
std::mt19937& Generator() { return WorldContext<RandomState>().generator; }
}  // namespace

namespace Random {
void InitState(uint32_t seed) { Generator().seed(seed); }
int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Drawn by hand from the raw output so the sequence is the same on every standard library.
  // 64-bit sums: a range wider than INT_MAX overflows an int.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Generator()() % span));
}
float Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}
float Value() { return static_cast<float>(Generator()() / 4294967295.0); }
}  // namespace Random
