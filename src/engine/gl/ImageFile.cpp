#include "engine/gl/ImageFile.h"

#include <algorithm>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include "engine/EscapedText.h"
#include "engine/JsonText.h"

bool DecodeImage(const std::string& bytes, const std::string& source, DecodedImage& out, std::string& error) {
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());  // ReadTextFile keeps files far below INT_MAX
  int w = 0, h = 0, channels = 0;
  if (bytes.size() > ReadLimits::kMaxFileBytes || !stbi_info_from_memory(data, length, &w, &h, &channels)) {
    error = source + ": not an image this game reads (PNG or JPEG)";
    return false;
  }
  if (w < 1 || h < 1 || w > ImageLimits::kMaxSide || h > ImageLimits::kMaxSide) {
    error = source + ": declares " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
            std::to_string(ImageLimits::kMaxSide) + " x " + std::to_string(ImageLimits::kMaxSide) + " an image may have";
    return false;
  }
  unsigned char* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) {
    // stb's reason may quote the file's own bytes (an unknown chunk's name).
    error = source + ": the image cannot be decoded (" + EscapeControlBytes(stbi_failure_reason()) + ")";
    return false;
  }
  // Rows turned bottom-up here, not by stb's flag: that one is shared by every reader.
  const size_t row = static_cast<size_t>(w) * 4;
  out.width = w;
  out.height = h;
  out.pixels.resize(row * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels + row * static_cast<size_t>(h - 1 - y), row, out.pixels.data() + row * static_cast<size_t>(y));
  stbi_image_free(pixels);
  return true;
}

bool ReadImageFile(const std::string& path, DecodedImage& out, std::string& error) {
  std::string bytes;
  return ReadTextFile(path, bytes, error) && DecodeImage(bytes, path, out, error);
}
