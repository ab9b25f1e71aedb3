/*
 * Loads TrueType files through stb_truetype, places their glyphs in a square atlas, and turns
 * strings into positioned quads. Loading packs the glyphs and records their metrics without
 * touching pixels; atlas() later draws them into the very places chosen then, so both passes must
 * use the same ranges, padding and oversampling. Layout reads only the recorded metrics, at bake
 * size, and scales them to the size asked for. Loaded fonts, and failures too, stay in a cache
 * keyed by file name.
 */
#include "engine/ui/Font.h"

#include <cassert>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/Log.h"

#ifndef HOLEWAY_FONT_DIR
#define HOLEWAY_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {
struct Range {
  int first, count;
};
// Pairs of first code point and count: {32, 95} covers 32 to 126. The last entry, U+FFFD, must
// stay, as Layout draws it for code points outside these ranges and DecodeUtf8 yields it for bad
// bytes.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2026, 1}, {0x2018, 4}, {0x201C, 2}, {0x20AC, 1}, {0xFFFD, 1}};

std::string& AssetFontDir() {
  static std::string dir;
  return dir;
}
}  // namespace

struct Font::Impl {
  // stbtt_fontinfo points into these bytes, so they must stay unchanged and live as long as
  // `info`.
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info;
  std::map<uint32_t, stbtt_packedchar> glyphs;
  float ascent = 0, descent = 0, lineGap = 0;  // in baked pixels
  std::vector<std::vector<stbrp_rect>> packed;   // per range: the glyphs' places, before drawing
};

namespace {
constexpr int kPadding = 2;

// stb's description of one of our ranges, at the bake size and no oversampling, its glyphs
// recorded into `chars` (count of them).
stbtt_pack_range PackRange(const Range& r, stbtt_packedchar* chars) {
  stbtt_pack_range range{};
  range.font_size = Font::kBakePixels;
  range.first_unicode_codepoint_in_range = r.first;
  range.num_chars = r.count;
  range.h_oversample = range.v_oversample = 1;
  range.chardata_for_range = chars;
  return range;
}

// What stbtt_PackFontRangesRenderIntoRects records for each glyph of a packed range (at an
// oversampling of 1), without drawing it: layout needs only the places and metrics, and a
// headless run never draws, so the atlas is drawn the first time it is asked for.
void RecordGlyphs(const stbtt_fontinfo& info, const Range& range, std::vector<stbrp_rect> rects,
                  std::vector<stbtt_packedchar>& chars) {
  float scale = stbtt_ScaleForPixelHeight(&info, Font::kBakePixels);
  // Index of the range's first code point that the font lacks (glyph 0). stb gives only that one a
  // box; later ones get an empty rectangle and copy its record below.
  int missing = -1;
  for (int j = 0; j < range.count; ++j) {
    stbrp_rect& r = rects[static_cast<size_t>(j)];
    stbtt_packedchar& bc = chars[static_cast<size_t>(j)];
    if (r.was_packed && r.w != 0 && r.h != 0) {
      int glyph = stbtt_FindGlyphIndex(&info, range.first + j);
      // The packed rectangle includes padding on its left and top only. One at x = 10 with w = 22
      // gives x0 = 12 and x1 = 32, a glyph 20 pixels wide.
      r.x += kPadding;
      r.y += kPadding;
      r.w -= kPadding;
      r.h -= kPadding;
      int advance, lsb, x0, y0, x1, y1;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
      stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
      bc.x0 = static_cast<stbtt_int16>(r.x);
      bc.y0 = static_cast<stbtt_int16>(r.y);
      bc.x1 = static_cast<stbtt_int16>(r.x + r.w);
      bc.y1 = static_cast<stbtt_int16>(r.y + r.h);
      bc.xadvance = scale * advance;
      bc.xoff = static_cast<float>(x0);
      bc.yoff = static_cast<float>(y0);
      bc.xoff2 = static_cast<float>(x0 + r.w);
      bc.yoff2 = static_cast<float>(y0 + r.h);
      if (glyph == 0) missing = j;
    } else if (r.was_packed && r.w == 0 && r.h == 0 && missing >= 0) {
      bc = chars[static_cast<size_t>(missing)];
    }
  }
}
}  // namespace

// Defined here because Impl is incomplete in the header, where unique_ptr could not delete it.
Font::~Font() = default;

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // invalid lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits; each continuation byte then adds six. E2 80 99 goes 0x2,
    // 0x80, 0x2019.
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence only the lead byte is skipped, so C3 41 gives U+FFFD and then 'A'
    // rather than losing the letter.
    i += ok ? len : 1;
  }
  return out;
}

// Takes effect only for names not yet asked for, since Get caches misses as well; call it before
// the first Get.
void Font::SetAssetFontDir(const std::string& dir) { AssetFontDir() = dir; }

Font* Font::Get(const std::string& fileName) {
  static std::map<std::string, std::unique_ptr<Font>> cache;
  auto it = cache.find(fileName);
  if (it != cache.end()) return it->second.get();
  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<Font> font(new Font());
  bool loaded = false;
  for (const std::string& dir : {std::string(HOLEWAY_FONT_DIR), AssetFontDir()}) {
    if (dir.empty()) continue;
    std::string path = (std::filesystem::path(dir) / fileName).string();
    if (std::filesystem::exists(path) && font->Load(path)) {
      loaded = true;
      break;
    }
  }
  if (!loaded) {
    Debug::LogError("Font '" + fileName + "' not found in " + HOLEWAY_FONT_DIR +
                    (AssetFontDir().empty() ? std::string() : " or " + AssetFontDir()) + "; text in it is not drawn");
    font.reset();
  }
  Font* raw = font.get();
  // A failed load is stored as null, which keeps later calls from searching the folders and
  // logging again.
  cache[fileName] = std::move(font);
  return raw;
}

bool Font::Load(const std::string& path) {
  // Everything is built in a local Impl and moved into place at the end, so a failed load leaves
  // the font as it was.
  auto impl = std::make_unique<Impl>();
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  // One read of the known size: copying the file (some 700 KB) byte by byte cost 6 M instructions.
  std::streamoff size = f ? static_cast<std::streamoff>(f.tellg()) : 0;
  if (size > 0) {
    impl->ttf.resize(static_cast<size_t>(size));
    f.seekg(0);
    if (!f.read(reinterpret_cast<char*>(impl->ttf.data()), size)) impl->ttf.clear();
  }
  if (impl->ttf.empty() || !stbtt_InitFont(&impl->info, impl->ttf.data(), stbtt_GetFontOffsetForIndex(impl->ttf.data(), 0)))
    return false;
  // stbtt_PackFontRange range by range, as the atlas was always made, less the drawing.
  stbtt_pack_context pack;
  // A null pixel buffer makes stb set up the packing alone.
  if (!stbtt_PackBegin(&pack, nullptr, kAtlasSize, kAtlasSize, 0, kPadding, nullptr)) return false;
  stbtt_PackSetOversampling(&pack, 1, 1);
  for (const Range& r : kRanges) {
    std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
    stbtt_pack_range range = PackRange(r, chars.data());
    std::vector<stbrp_rect> rects(static_cast<size_t>(r.count));
    int n = stbtt_PackFontRangesGatherRects(&pack, &impl->info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&pack, rects.data(), n);
    // RecordGlyphs takes the rectangles by value because it shrinks them, while atlas() needs them
    // as packed.
    RecordGlyphs(impl->info, r, rects, chars);
    for (int i = 0; i < r.count; ++i) impl->glyphs[static_cast<uint32_t>(r.first + i)] = chars[static_cast<size_t>(i)];
    impl->packed.push_back(std::move(rects));
  }
  stbtt_PackEnd(&pack);
  // An empty atlas is the sign for atlas() to draw again from the new data.
  _atlas.clear();
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&impl->info, kBakePixels);
  impl->ascent = ascent * scale;
  impl->descent = descent * scale;
  impl->lineGap = gap * scale;
  _impl = std::move(impl);
  _path = path;
  ++_generation;
  return true;
}

const std::vector<unsigned char>& Font::atlas() const {
  // Without a loaded font the result is an empty vector, not a blank atlas.
  if (!_atlas.empty() || !_impl) return _atlas;
  _atlas.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, _atlas.data(), kAtlasSize, kAtlasSize, 0, kPadding, nullptr)) return _atlas;
  stbtt_PackSetOversampling(&pack, 1, 1);
  for (size_t i = 0; i < std::size(kRanges); ++i) {
    std::vector<stbtt_packedchar> drawn(static_cast<size_t>(kRanges[i].count));  // as recorded at load
    stbtt_pack_range range = PackRange(kRanges[i], drawn.data());
    // Rendering alters the rectangles it is given, so it works on a copy and the packed ones stay
    // intact.
    std::vector<stbrp_rect> rects = _impl->packed[i];
    stbtt_PackFontRangesRenderIntoRects(&pack, &_impl->info, &range, 1, rects.data());
    for (int j = 0; j < kRanges[i].count; ++j) {
      [[maybe_unused]] const stbtt_packedchar& a = drawn[static_cast<size_t>(j)];
      [[maybe_unused]] const stbtt_packedchar& b = _impl->glyphs.at(static_cast<uint32_t>(kRanges[i].first + j));
      assert(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.xadvance == b.xadvance &&
             a.xoff == b.xoff && a.yoff == b.yoff && a.xoff2 == b.xoff2 && a.yoff2 == b.yoff2 &&
             "Font: the glyph drawn differs from the one recorded at load");
    }
  }
  stbtt_PackEnd(&pack);
  return _atlas;
}

TextLayout Font::Layout(const std::string& utf8, float size, float maxWidth) const {
  TextLayout out;
  if (!_impl) return out;
  float k = size / kBakePixels;  // canvas units per baked pixel
  // The descent is negative below the baseline, so subtracting it adds to the height. stb's scale
  // makes ascent minus descent equal kBakePixels, so a line is `size` plus the scaled gap.
  float lineHeight = (_impl->ascent - _impl->descent + _impl->lineGap) * k;
  out.ascent = _impl->ascent * k;
  auto advanceOf = [&](uint32_t cp) {
    auto it = _impl->glyphs.find(cp);
    if (it == _impl->glyphs.end()) it = _impl->glyphs.find(0xFFFD);
    return it == _impl->glyphs.end() ? 0.0f : it->second.xadvance * k;
  };

  // Break into lines: explicit newlines, and at spaces when wrapping.
  std::vector<std::vector<uint32_t>> lines(1);
  std::vector<uint32_t> cps = DecodeUtf8(utf8);
  float lineWidth = 0.0f;
  size_t lastSpace = std::string::npos;
  for (uint32_t cp : cps) {
    if (cp == '\n') {
      lines.emplace_back();
      lineWidth = 0.0f;
      lastSpace = std::string::npos;
      continue;
    }
    auto& line = lines.back();
    line.push_back(cp);
    if (cp == ' ') lastSpace = line.size() - 1;
    lineWidth += advanceOf(cp);
    // Without a space on the line there is nowhere to break, so a word wider than maxWidth runs
    // over.
    if (maxWidth > 0.0f && lineWidth > maxWidth && lastSpace != std::string::npos) {
      // If "AB CD" overflows at 'D', lastSpace is 2: "CD" moves to a new line, "AB" stays, and the
      // space is dropped. The tail is copied before the cut, and `line` must not be used after
      // push_back, which may move the vectors.
      std::vector<uint32_t> rest(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
      line.resize(lastSpace);
      lines.push_back(rest);
      lineWidth = 0.0f;
      for (uint32_t c : rest) lineWidth += advanceOf(c);
      lastSpace = std::string::npos;
    }
  }

  float baseline = 0.0f;
  int lineIndex = 0;
  for (auto& line : lines) {
    float x = 0.0f;
    for (uint32_t cp : line) {
      auto it = _impl->glyphs.find(cp);
      if (it == _impl->glyphs.end()) it = _impl->glyphs.find(0xFFFD);
      if (it == _impl->glyphs.end()) continue;
      const stbtt_packedchar& g = it->second;
      // Spaces and empty glyphs make no quad but still advance the pen.
      if (g.x1 > g.x0 && cp != ' ') {
        GlyphQuad q;
        // stb's offsets grow downwards and text space upwards, so the bottom edge comes from
        // yoff2. With k = 0.5, yoff = -36 and yoff2 = 0 the quad spans 0 to 18 above the baseline.
        q.min = {x + g.xoff * k, baseline - g.yoff2 * k};
        q.max = {x + g.xoff2 * k, baseline - g.yoff * k};
        q.uvMin = {g.x0 / float(kAtlasSize), g.y0 / float(kAtlasSize)};
        q.uvMax = {g.x1 / float(kAtlasSize), g.y1 / float(kAtlasSize)};
        q.line = lineIndex;
        out.glyphs.push_back(q);
      }
      x += g.xadvance * k;
    }
    out.size.x = std::max(out.size.x, x);
    out.lineWidths.push_back(x);
    baseline -= lineHeight;
    ++lineIndex;
  }
  // There is at least one line, so an empty string still has the height of one and a single zero
  // width.
  out.size.y = lineHeight * static_cast<float>(lines.size());
  return out;
}
