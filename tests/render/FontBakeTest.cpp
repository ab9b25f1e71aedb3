// A font records its glyphs' places and metrics when it loads and draws its atlas only when the
// renderer first asks: both must be what baking every range in one pass (stb's own packer and
// rasteriser, as the font always did) gives.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/ui/Font.h"

namespace {

struct OnePassBake {
  std::vector<unsigned char> atlas;
  std::map<uint32_t, stbtt_packedchar> glyphs;
};

// The ranges the font bakes, each packed and drawn in one call.
OnePassBake BakeInOnePass(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(f)), {});
  OnePassBake out;
  out.atlas.assign(static_cast<size_t>(Font::kAtlasSize) * Font::kAtlasSize, 0);
  stbtt_pack_context pack{};
  EXPECT_TRUE(stbtt_PackBegin(&pack, out.atlas.data(), Font::kAtlasSize, Font::kAtlasSize, 0, 2, nullptr));
  stbtt_PackSetOversampling(&pack, 1, 1);
  const std::pair<int, int> ranges[] = {{32, 95}, {160, 96}, {0x2026, 1}, {0x2018, 4}, {0x201C, 2}, {0x20AC, 1}, {0xFFFD, 1}};
  for (auto [first, count] : ranges) {
    std::vector<stbtt_packedchar> chars(static_cast<size_t>(count));
    stbtt_PackFontRange(&pack, ttf.data(), 0, Font::kBakePixels, first, count, chars.data());
    for (int i = 0; i < count; ++i) out.glyphs[static_cast<uint32_t>(first + i)] = chars[static_cast<size_t>(i)];
  }
  stbtt_PackEnd(&pack);
  return out;
}

TEST(FontBake, LayoutBeforeAnyDrawingAndTheAtlasDrawnLaterMatchTheOnePassBake) {
  Font* font = Font::Get("DejaVuSans.ttf");
  ASSERT_TRUE(font) << "DejaVu fonts are installed by scripts/bootstrap (fonts-dejavu-core)";
  OnePassBake bake = BakeInOnePass(font->path());

  // Letters of every range: ASCII, Latin-1, the ellipsis, quotes, the euro, the replacement
  // glyph (for a code point outside the ranges too).
  const std::string text = "Ab 7~ \xc3\xa9\xc3\xbf\xc2\xa0\xe2\x80\xa6\xe2\x80\x98\xe2\x80\x9d\xe2\x82\xac\xef\xbf\xbd\xe4\xb8\x80";
  const float size = 32.0f, k = size / Font::kBakePixels;
  TextLayout layout = font->Layout(text, size);
  float pen = 0.0f;
  size_t quad = 0;
  for (uint32_t cp : DecodeUtf8(text)) {
    auto it = bake.glyphs.find(cp);
    if (it == bake.glyphs.end()) it = bake.glyphs.find(0xFFFD);
    const stbtt_packedchar& g = it->second;
    if (g.x1 > g.x0 && cp != ' ') {
      ASSERT_LT(quad, layout.glyphs.size());
      const GlyphQuad& q = layout.glyphs[quad++];
      SCOPED_TRACE(cp);
      EXPECT_EQ(q.min, Vector2(pen + g.xoff * k, -g.yoff2 * k));
      EXPECT_EQ(q.max, Vector2(pen + g.xoff2 * k, -g.yoff * k));
      EXPECT_EQ(q.uvMin, Vector2(g.x0 / float(Font::kAtlasSize), g.y0 / float(Font::kAtlasSize)));
      EXPECT_EQ(q.uvMax, Vector2(g.x1 / float(Font::kAtlasSize), g.y1 / float(Font::kAtlasSize)));
    }
    pen += g.xadvance * k;
  }
  EXPECT_EQ(quad, layout.glyphs.size());
  EXPECT_EQ(layout.size.x, pen);

  const std::vector<unsigned char>& atlas = font->atlas();
  ASSERT_EQ(atlas.size(), bake.atlas.size());
  EXPECT_TRUE(atlas == bake.atlas) << "the atlas drawn on demand differs from the one-pass bake";
  EXPECT_EQ(&font->atlas(), &atlas);  // drawn once
}

}  // namespace
