#pragma once
// A texture's smaller levels worked out on the CPU. Mesa's software driver makes them with a
// blit whose shader it compiles at the first glGenerateMipmap of a run (tens of milliseconds,
// not kept in its shader cache); this filters the same way (bilinear, 8-bit fixed point, at
// the centres of the smaller level's pixels), so its pictures stay as they were.
#include <vector>

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // RGBA, width * height * 4 bytes
};

// The levels below an RGBA image of `width` x `height`, each half the one above (rounded down,
// at least 1), down to 1 x 1; empty for a 1 x 1 image.
std::vector<MipLevel> SmallerLevels(int width, int height, const std::vector<unsigned char>& pixels);
