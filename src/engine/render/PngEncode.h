#pragma once
// PNG files made from pixels in memory: screenshots and the thumbnails of the players' levels.
#include <string>
#include <vector>

// The PNG file of a width x height picture of RGBA pixels, rows top-down; "" when it cannot be
// encoded (no pixels, or fewer than the size needs).
std::string EncodePng(int width, int height, const std::vector<unsigned char>& rgbaTopDown);
