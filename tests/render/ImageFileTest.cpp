// Image files read for textures: the size a file declares is checked before a pixel is
// decoded (a few kilobytes declaring 23100 x 23100 took 2.75 GB), rows come out bottom-up, and
// every refusal is one line naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>  // its implementation comes with the renderer

#include "engine/gl/ImageFile.h"

namespace {

// A PNG of w x h RGBA pixels, each row filled with its own colour (`rows` from the top, cycled).
std::string Png(int w, int h, const std::vector<uint32_t>& rows) {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) pixels.push_back(static_cast<unsigned char>(rows[size_t(y) % rows.size()] >> (24 - 8 * c)));
  std::string out;
  stbi_write_png_to_func([](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), size_t(size)); },
                         &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

void BigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The start of a PNG that declares w x h pixels of `colourType` (0 grey, 6 RGBA) and then
// stops: all the header check may read.
std::string DeclaredPng(uint32_t w, uint32_t h, char colourType) {
  std::string out = "\x89PNG\r\n\x1a\n";
  BigEndian(out, 13);
  out += "IHDR";
  BigEndian(out, w);
  BigEndian(out, h);
  out += std::string{8, colourType, 0, 0, 0};
  BigEndian(out, 0);  // the checksum, which stb does not check
  return out;
}

// `png` with one more chunk of type `type` holding `data` (its checksum left 0).
std::string Chunked(std::string png, const std::string& type, const std::string& data = "") {
  BigEndian(png, static_cast<uint32_t>(data.size()));
  png += type + data;
  BigEndian(png, 0);
  return png;
}

// `png` with an empty image-data chunk before its own (after the 33 bytes of signature and header).
std::string EmptyImageDataFirst(const std::string& png) { return Chunked(png.substr(0, 33), "IDAT") + png.substr(33); }

TEST(ImageFile, DecodesToRgbaWithTheBottomRowFirst) {
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodeImage(Png(3, 2, {0xff0000ff, 0x0000ff80}), "two.png", image, error)) << error;
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  ASSERT_EQ(image.pixels.size(), 3u * 2 * 4);
  EXPECT_EQ(std::vector<unsigned char>(image.pixels.begin(), image.pixels.begin() + 4), (std::vector<unsigned char>{0, 0, 255, 128}))
      << "the file's bottom row (blue, half clear) comes first";
  EXPECT_EQ(std::vector<unsigned char>(image.pixels.end() - 4, image.pixels.end()), (std::vector<unsigned char>{255, 0, 0, 255}));
}

TEST(ImageFile, WhatIsNoImageOrDeclaresTooManyPixelsIsRefusedWithOneLine) {
  const std::string wide = Png(ImageLimits::kMaxSide, 1, {0x10203040});
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;  // "" when it decodes
  };
  const Case cases[] = {
      {"a grey picture of 23100 x 23100", DeclaredPng(23100, 23100, 0),
       "x.png: declares 23100 x 23100 pixels, more than the 4096 x 4096 an image may have"},
      {"one side past the limit", DeclaredPng(1, 4097, 6), "x.png: declares 1 x 4097 pixels, more than the 4096 x 4096 an image may have"},
      {"the widest allowed", wide, ""},
      // stb copied an empty first one into a buffer it had not made (undefined behaviour).
      {"an empty image-data chunk first", EmptyImageDataFirst(Png(2, 2, {0xff00ff00})), ""},
      {"only an empty image-data chunk", Chunked(DeclaredPng(2, 2, 6), "IDAT") + std::string("\0\0\0\0IEND\0\0\0\0", 12),
       "x.png: the image cannot be decoded ("},
      {"a header and nothing after it", DeclaredPng(16, 16, 6), "x.png: the image cannot be decoded ("},
      {"a cut-off file", wide.substr(0, wide.size() / 2), "x.png: a chunk declares "},
      // stb reserved what the chunk declared, 2 GB here, before finding it missing.
      {"an empty image-data chunk cut short", Chunked(DeclaredPng(2, 2, 6), "IDAT").substr(0, 43),
       "x.png: the file ends inside a chunk's frame"},
      {"a chunk longer than the file", Chunked(DeclaredPng(2, 2, 6), "IDAT").replace(33, 4, "\x4c\x0d\x00\x00", 4) + "x",
       "x.png: a chunk declares 1275920384 bytes, more than the file holds"},
      {"an unknown chunk named in control bytes", Chunked(DeclaredPng(2, 2, 6), std::string("\x05\x05\x05\x05", 4)),
       "x.png: the image cannot be decoded (\\x05\\x05\\x05\\x05 PNG chunk not known)"},
      {"text", "not a picture", "x.png: not a PNG image"},
      {"nothing", "", "x.png: not a PNG image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedImage image;
    std::string error;
    EXPECT_EQ(DecodeImage(c.bytes, "x.png", image, error), c.error.empty());
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(ImageFile, AFileIsReadWithinTheReadersLimitsAndItsLineNamesIt) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "holeway-image-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(tmpl.data());
  const std::string big = (dir / "big.png").string();
  std::ofstream(big, std::ios::binary) << Chunked(DeclaredPng(23100, 23100, 0), "IDAT", std::string(65000, '\0'));
  DecodedImage image;
  std::string error;
  EXPECT_FALSE(ReadImageFile(big, image, error));
  EXPECT_EQ(error, big + ": declares 23100 x 23100 pixels, more than the 4096 x 4096 an image may have");
  EXPECT_FALSE(ReadImageFile((dir / "gone.png").string(), image, error));
  EXPECT_EQ(error, (dir / "gone.png").string() + ": cannot open the file");
  EXPECT_FALSE(ReadImageFile(dir.string(), image, error));
  EXPECT_EQ(error, dir.string() + ": is a folder, not a regular file");
  std::filesystem::remove_all(dir);
}

}  // namespace
