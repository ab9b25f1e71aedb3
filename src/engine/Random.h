#pragma once
// The current World's random generator. Seedable, so a headless run repeats from its seed; a new
// World starts from the same fixed seed, whatever earlier Worlds drew.
#include <cstdint>

namespace Random {
void InitState(uint32_t seed);
// Integer in [minInclusive, maxExclusive); min when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float Value();
}  // namespace Random
