// A texture's smaller levels made on the CPU: the chain of sizes GL expects (a level missing or
// of the wrong size leaves the texture incomplete, drawn black), and the filtering of Mesa's
// own glGenerateMipmap, which the game's pictures were made with: bilinear in 8-bit fixed
// point at the centres of the smaller level's pixels, odd sides included.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/gl/MipLevels.h"

namespace {

// An RGBA image whose every channel of pixel (x, y) is value(x, y).
template <class F>
std::vector<unsigned char> FilledImage(int w, int h, F value) {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) pixels.push_back(static_cast<unsigned char>(value(x, y)));
  return pixels;
}

int Red(const MipLevel& level, int x, int y) { return level.pixels[(size_t(y) * size_t(level.width) + size_t(x)) * 4]; }

TEST(MipLevels, EveryLevelDownToOnePixelHalvedAndRoundedDown) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {
      {1, 1, {}},
      {2, 2, {{1, 1}}},
      {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
      {96, 96, {{48, 48}, {24, 24}, {12, 12}, {6, 6}, {3, 3}, {1, 1}}},
      {128, 160, {{64, 80}, {32, 40}, {16, 20}, {8, 10}, {4, 5}, {2, 2}, {1, 1}}},
      {32, 4, {{16, 2}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<MipLevel> levels = SmallerLevels(c.w, c.h, FilledImage(c.w, c.h, [](int, int) { return 7; }));
    ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(std::make_pair(levels[i].width, levels[i].height), c.sizes[i]) << c.w << "x" << c.h << " level " << i + 1;
      EXPECT_EQ(levels[i].pixels.size(), size_t(levels[i].width) * size_t(levels[i].height) * 4);
    }
  }
}

TEST(MipLevels, AFlatImageStaysFlat) {
  // The white texture and flat-coloured sprites keep their colour exactly at every size.
  for (int value : {0, 255, 128}) {
    for (const MipLevel& level : SmallerLevels(128, 160, FilledImage(128, 160, [&](int, int) { return value; })))
      for (unsigned char p : level.pixels) ASSERT_EQ(p, value) << level.width << "x" << level.height;
  }
}

TEST(MipLevels, HalvingAveragesEachTwoByTwoBlockAsTheDriverRounds) {
  // Nested 8-bit lerps at weight one half: the rows' middles, then theirs; 0 and 255 meet at
  // 128 from either side, 1 2 / 1 2 gives 2 (a true average 1.5), and 0 1 / 0 0 gives 1 where
  // a rounded average of the four gives 0.
  const std::vector<std::pair<std::vector<int>, int>> blocks = {
      {{0, 255, 0, 255}, 128}, {{255, 0, 255, 0}, 128}, {{1, 2, 1, 2}, 2}, {{10, 20, 30, 40}, 25}, {{10, 21, 30, 41}, 26}, {{9, 9, 9, 10}, 10}, {{0, 1, 0, 0}, 1}};
  for (const auto& [block, expected] : blocks) {
    std::vector<MipLevel> levels =
        SmallerLevels(2, 2, FilledImage(2, 2, [&](int x, int y) { return block[size_t(y * 2 + x)]; }));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(Red(levels[0], 0, 0), expected) << block[0] << " " << block[1] << " " << block[2] << " " << block[3];
  }
}

TEST(MipLevels, OddSidesSampleWhereThePixelCentresFall) {
  // 3 to 1: the centre lands on the middle texel. 5 to 2: at 1/4 and 3/4 of the way between
  // texels 0-1 and 3-4.
  std::vector<MipLevel> three = SmallerLevels(3, 1, FilledImage(3, 1, [](int x, int) { return x == 1 ? 200 : 0; }));
  ASSERT_EQ(three.size(), 1u);
  EXPECT_EQ(Red(three[0], 0, 0), 200);
  const int row[5] = {0, 100, 50, 40, 200};
  std::vector<MipLevel> five = SmallerLevels(5, 1, FilledImage(5, 1, [&](int x, int) { return row[x]; }));
  ASSERT_GE(five.size(), 1u);
  ASSERT_EQ(five[0].width, 2);
  EXPECT_EQ(Red(five[0], 0, 0), 75);   // 0 + 3/4 of 100
  EXPECT_EQ(Red(five[0], 1, 0), 80);   // 40 + 1/4 of 160
}

}  // namespace
