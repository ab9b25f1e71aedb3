/*
 * Encodes RGBA pixels to a PNG in memory by having stb_image_write append its output to a string.
 */
#include "engine/render/PngEncode.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

std::string EncodePng(int width, int height, const std::vector<unsigned char>& rgbaTopDown) {
  // Widening width to size_t first keeps the product from being computed in int.
  if (width <= 0 || height <= 0 || rgbaTopDown.size() < static_cast<size_t>(width) * height * 4) return "";
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgbaTopDown.data(), width * 4)) return "";
  return png;
}
