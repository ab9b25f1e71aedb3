#include "engine/gl/TextureCache.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/gl/ImageFile.h"
#include "engine/gl/MipLevels.h"

TextureCache::~TextureCache() {
  for (auto& [_, id] : _byPath)
    if (id != _white) glDeleteTextures(1, &id);
  for (auto& [_, e] : _alpha) glDeleteTextures(1, &e.id);
  if (_white) glDeleteTextures(1, &_white);
  if (_noAlpha) glDeleteTextures(1, &_noAlpha);
}

namespace {
// The sampling of the image files' textures (and the white one), on the bound texture.
void SampleLikeImages() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The sampling of the single-channel textures (glyph atlases), on the bound texture.
void SampleLikeAlpha() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// One byte a pixel: rows of single-channel data need not be 4-byte aligned.
void UploadAlpha(int width, int height, const unsigned char* pixels) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
}  // namespace

GLuint TextureCache::NoAlpha() {
  if (!_noAlpha) {
    const unsigned char clear = 0;
    glGenTextures(1, &_noAlpha);
    glBindTexture(GL_TEXTURE_2D, _noAlpha);
    UploadAlpha(1, 1, &clear);
    SampleLikeAlpha();
  }
  return _noAlpha;
}

GLuint TextureCache::White() {
  if (!_white) {
    // In the format, size class (a power of two with a second level) and sampling of the image
    // files' textures: a software driver compiles a shader variant per texture state, so white
    // and textured draws then share theirs. Any filter of a white texture is white.
    const unsigned char px[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    SampleLikeImages();
  }
  return _white;
}

GLuint TextureCache::Get(const std::string& path) {
  if (path.empty()) return White();
  auto it = _byPath.find(path);
  const bool outside = std::filesystem::path(path).is_absolute();
  std::error_code ec;
  const auto written = outside ? std::filesystem::last_write_time(path, ec) : std::filesystem::file_time_type{};
  if (it != _byPath.end()) {
    if (!outside || _outsideWritten[path] == written) return it->second;
    if (it->second != _white) glDeleteTextures(1, &it->second);
    _byPath.erase(it);
  }
  if (outside) _outsideWritten[path] = written;
  std::filesystem::path full = path;
  if (full.is_relative() && !_assetsDir.empty()) full = std::filesystem::path(_assetsDir) / path;
  DecodedImage image;
  std::string error;
  if (!ReadImageFile(full.string(), image, error)) {
    Debug::LogWarning(error + "; drawing the texture white");
    return _byPath[path] = White();
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  int level = 0;
  for (const MipLevel& m : SmallerLevels(image.width, image.height, image.pixels))
    glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, m.width, m.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m.pixels.data());
  SampleLikeImages();
  return _byPath[path] = id;
}

GLuint TextureCache::Alpha(const void* key, int generation, const unsigned char* pixels, int width, int height) {
  AlphaEntry& e = _alpha[key];
  if (e.id && e.generation == generation) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  e.generation = generation;
  glBindTexture(GL_TEXTURE_2D, e.id);
  UploadAlpha(width, height, pixels);
  SampleLikeAlpha();
  return e.id;
}
