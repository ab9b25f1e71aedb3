#pragma once
// PNG image files decoded to RGBA pixels, within limits: the size a file declares is
// checked before any pixel is decoded, so a few kilobytes that claim a picture of gigabytes are
// refused instead of allocated.
#include <string>
#include <vector>

namespace ImageLimits {
// The widest and tallest picture a texture may have; our largest is 256 wide. OpenGL ES 3
// promises only 2048, and 4096 RGBA pixels square already take 64 MiB.
constexpr int kMaxSide = 4096;
}  // namespace ImageLimits

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // RGBA, width * height * 4 bytes, rows bottom-up
};

// Decodes the bytes of an image file; false with one line in `error`, starting with `source`,
// when they are no PNG stb reads or declare a side beyond ImageLimits::kMaxSide.
bool DecodeImage(const std::string& bytes, const std::string& source, DecodedImage& out, std::string& error);
// Reads (ReadTextFile's limits: a regular file of at most 16 MiB) and decodes the file at `path`.
bool ReadImageFile(const std::string& path, DecodedImage& out, std::string& error);
