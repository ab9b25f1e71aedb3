#pragma once
// Textures from image files under the assets folder (PNG), loaded once; a missing file
// is reported once and drawn white.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/gl/GL.h"

class TextureCache {
 public:
  ~TextureCache();
  void SetAssetsDir(const std::string& dir) { _assetsDir = dir; }
  // The texture of `path` (relative to the assets folder, or absolute), or the white texture.
  GLuint Get(const std::string& path);
  GLuint White();
  // A single-channel texture of one pixel, sampled as the ones below: what the UI program's
  // glyph sampler holds while it draws images, so both kinds of draw share one shader variant.
  GLuint NoAlpha();
  // A single-channel texture holding `pixels` (width x height), replaced when `generation` changes.
  GLuint Alpha(const void* key, int generation, const unsigned char* pixels, int width, int height);

 private:
  std::string _assetsDir;
  std::unordered_map<std::string, GLuint> _byPath;
  // Files outside the assets folder (the players' level thumbnails) change while the game runs:
  // their write time when read, so a changed one is read again.
  std::unordered_map<std::string, std::filesystem::file_time_type> _outsideWritten;
  struct AlphaEntry {
    GLuint id = 0;
    int generation = 0;
  };
  std::unordered_map<const void*, AlphaEntry> _alpha;
  GLuint _white = 0;
  GLuint _noAlpha = 0;
};
