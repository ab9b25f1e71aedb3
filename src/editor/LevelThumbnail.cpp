/*
 * Paints a small picture of a level in memory, without the renderer or a scene. Pieces become flat
 * rotated boxes in theme or kind colours, a frame is fitted around them, and each pixel is mapped
 * back to world units and tested against the boxes before the result is encoded as PNG.
 */
#include "editor/LevelThumbnail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/LevelPreview.h"
#include "engine/render/PngEncode.h"

namespace LevelThumbnail {
namespace {
// Falls back as a whole unless the first three entries are numbers; a fourth entry is ignored and
// the colour is opaque.
Color ColourOf(const OrderedJson& c, Color fallback) {
  if (!c.is_array() || c.size() < 3 || !c[0].is_number() || !c[1].is_number() || !c[2].is_number()) return fallback;
  return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
}

// Adding a half rounds to the nearest step: 0.5 becomes 127.5, then 128. The clamp keeps the cast
// within a byte.
unsigned char Byte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A piece's box in world units: resizable ones stand centred on their position, the rest on it.
struct Box {
  double cx, cy, w, h, degrees;
  Color colour;
  bool block;  // drawn with the grass strip on top
};

Box BoxOf(const PlacedPiece& p, Color colour) {
  const bool centred = !p.kind->resize.empty();
  // The floor of 0.3 units keeps very thin pieces from vanishing between pixel centres as easily.
  return {p.x, centred ? p.y : p.y + p.height / 2, std::max(p.width, 0.3), std::max(p.height, 0.3), p.rotation, colour,
          p.kind->kind == "block"};
}
}  // namespace

std::string Png(const LevelDocument& doc, const EditorPalette& palette) {
  const LevelTheme* theme = palette.Theme(doc.theme());
  const Color skyTop = theme ? ColourOf(theme->sky[0], {0.36f, 0.62f, 0.93f, 1}) : Color{0.36f, 0.62f, 0.93f, 1};
  const Color skyLow = theme ? ColourOf(theme->sky[1], {0.86f, 0.93f, 0.99f, 1}) : Color{0.86f, 0.93f, 0.99f, 1};
  const Color face = theme && theme->ground.size() > 0 ? ColourOf(theme->ground[0], PieceColour("block")) : PieceColour("block");
  const Color strip = theme && theme->ground.size() > 2 ? ColourOf(theme->ground[2], face) : face;

  // Blocks first, the rest over them; camera zones draw nothing in the game, nor here.
  std::vector<Box> boxes;
  // Order in the list is drawing order, since a later box paints over an earlier one.
  for (int pass = 0; pass < 2; ++pass)
    for (const PlacedPiece& p : doc.Pieces()) {
      const bool block = p.kind->kind == "block";
      if (p.kind->kind == "camera" || block != (pass == 0)) continue;
      boxes.push_back(BoxOf(p, block ? face : PieceColour(p.kind->kind)));
    }

  // The frame: everything placed, with a margin, widened to the picture's shape.
  double minX = -10, maxX = 30, minY = -10, maxY = 12;
  if (!boxes.empty()) {
    minX = minY = 1e9;
    maxX = maxY = -1e9;
    for (const Box& b : boxes) {
      // Half the diagonal reaches every corner at any rotation: a 4 by 3 box needs 2.5 units each
      // way.
      const double r = std::hypot(b.w, b.h) / 2;
      minX = std::min(minX, b.cx - r), maxX = std::max(maxX, b.cx + r);
      minY = std::min(minY, b.cy - r), maxY = std::max(maxY, b.cy + r);
    }
  }
  double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  double w = (maxX - minX) * 1.1 + 2, h = (maxY - minY) * 1.1 + 2;
  // Only the side that is too short grows, so nothing is cropped and one unitsPerPixel serves both
  // axes.
  if (w / h < double(kWidth) / kHeight) w = h * kWidth / kHeight;
  else h = w * kHeight / kWidth;
  const double unitsPerPixel = w / kWidth;

  std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
  for (int py = 0; py < kHeight; ++py) {
    const float k = float(py) / float(kHeight - 1);
    for (int px = 0; px < kWidth; ++px) {
      Color c{skyTop.r + (skyLow.r - skyTop.r) * k, skyTop.g + (skyLow.g - skyTop.g) * k,
              skyTop.b + (skyLow.b - skyTop.b) * k, 1};
      const double x = cx + (px + 0.5 - kWidth / 2.0) * unitsPerPixel;
      // Rows run downwards while world y runs upwards, hence the minus. The added half samples the
      // pixel's centre.
      const double y = cy - (py + 0.5 - kHeight / 2.0) * unitsPerPixel;
      for (const Box& b : boxes) {
        // Turning the point by the opposite angle puts it in the box's own axes, where the test is
        // a plain comparison with half sizes.
        const double a = -glm::radians(b.degrees);
        const double dx = x - b.cx, dy = y - b.cy;
        const double lx = dx * std::cos(a) - dy * std::sin(a), ly = dx * std::sin(a) + dy * std::cos(a);
        if (std::fabs(lx) > b.w / 2 || std::fabs(ly) > b.h / 2) continue;
        // A block's top is its grass strip, as in the game.
        c = b.block && ly > b.h / 2 - 0.6 ? strip : b.colour;
      }
      unsigned char* out = &pixels[(size_t(py) * kWidth + px) * 4];
      out[0] = Byte(c.r), out[1] = Byte(c.g), out[2] = Byte(c.b), out[3] = 255;
    }
  }
  return EncodePng(kWidth, kHeight, pixels);
}

// Text that does not read gives an empty string, which LevelFiles::Save takes as no new picture.
std::string PngOfText(const std::string& sceneText, const EditorPalette& palette) {
  LevelDocument doc(palette);
  std::string ignored;
  return doc.FromText(sceneText, "the level", ignored) ? Png(doc, palette) : "";
}

}  // namespace LevelThumbnail
