#include "engine/gl/ImageFile.h"

#include <algorithm>
#include <cstdint>

#define STB_IMAGE_IMPLEMENTATION
// PNG only: nothing of ours is JPEG, and stb's JPEG reader writes past a Huffman table that a
// file declares too long.
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/EscapedText.h"
#include "engine/JsonText.h"

namespace {
uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// A PNG's chunks, walked before stb sees them. A chunk running past the end of the file is
// refused: stb reserves the length a chunk declares before it finds the bytes missing (2 GB
// for a file of 163 bytes). Empty image-data chunks hold nothing and are dropped: stb copies an
// empty first one into a buffer it has not made yet (a null pointer). Anything else, and any
// file that is not a PNG, is left to stb.
bool PrepareChunks(const std::string& given, std::string& out, std::string& why) {
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  if (given.compare(0, kSignature.size(), kSignature) != 0) return out = given, true;
  out = kSignature;
  size_t at = kSignature.size();
  while (at < given.size()) {  // (what follows the end chunk is never read)
    if (given.size() - at < 12) return why = "the file ends inside a chunk's frame", false;
    const uint32_t length = BigEndian32(given, at);
    if (length > given.size() - at - 12)
      return why = "a chunk declares " + std::to_string(length) + " bytes, more than the file holds", false;
    const std::string type = given.substr(at + 4, 4);
    if (!(length == 0 && type == "IDAT")) out.append(given, at, 12 + length);
    if (type == "IEND") break;
    at += 12 + length;
  }
  return true;
}
}  // namespace

bool DecodeImage(const std::string& given, const std::string& source, DecodedImage& out, std::string& error) {
  std::string bytes, why;
  if (!PrepareChunks(given, bytes, why)) {
    error = source + ": " + why;
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());  // ReadTextFile keeps files far below INT_MAX
  int w = 0, h = 0, channels = 0;
  if (bytes.size() > ReadLimits::kMaxFileBytes || !stbi_info_from_memory(data, length, &w, &h, &channels)) {
    error = source + ": not a PNG image";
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
