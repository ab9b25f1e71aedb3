#pragma once
// A TrueType font baked once into an alpha atlas (printable ASCII and Latin-1), and the layout
// of a string into glyph quads. Fonts are looked up by file name in the system's DejaVu folder,
// then under assets/fonts.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

struct GlyphQuad {
  Vector2 min{0.0f}, max{0.0f};    // in text space: x right, y up, baseline of the first line at 0
  Vector2 uvMin{0.0f}, uvMax{0.0f};  // atlas coordinates, v down
  int line = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  Vector2 size{0.0f};  // width of the widest line, height of all lines
  float ascent = 0.0f;  // from the top of the first line to its baseline
  std::vector<float> lineWidths;
};

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakePixels = 48.0f;

  // The font of this file name, loaded on first use; null (with one logged error) when missing.
  static Font* Get(const std::string& fileName);
  // Folder searched after the system fonts (the game's assets/fonts).
  static void SetAssetFontDir(const std::string& dir);

  // Lays out UTF-8 text at a line height of `size` units; with maxWidth > 0, breaks lines at
  // spaces to fit.
  TextLayout Layout(const std::string& utf8, float size, float maxWidth = 0.0f) const;
  // kAtlasSize squared, alpha; drawn on the first call (layout needs no pixels).
  const std::vector<unsigned char>& atlas() const;
  const std::string& path() const { return _path; }
  // Changes whenever the atlas is rebuilt, so the GPU copy can follow.
  int generation() const { return _generation; }

  ~Font();

 private:
  Font() = default;
  bool Load(const std::string& path);
  struct Impl;
  std::unique_ptr<Impl> _impl;
  mutable std::vector<unsigned char> _atlas;  // empty until atlas() draws it
  std::string _path;
  int _generation = 1;
};

// Decodes UTF-8 into code points; bad bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);
