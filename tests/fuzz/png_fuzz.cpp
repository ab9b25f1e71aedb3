// Image files as the texture cache reads them (PNG only): any bytes, decoded within the image limits. A
// refusal is one line starting with the file; what decodes is within the limits and holds every
// pixel it declares.
#include <cstdlib>

#include "FuzzKit.h"
#include "engine/gl/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  std::string error;
  if (!DecodeImage(fuzzkit::Text(data, size), "fuzz.png", image, error)) {
    fuzzkit::RequireOneLine(error, "fuzz.png");
    return fuzzkit::Refused(error), 0;
  }
  const bool within = image.width >= 1 && image.height >= 1 && image.width <= ImageLimits::kMaxSide &&
                      image.height <= ImageLimits::kMaxSide;
  if (!within || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    std::abort();
  return 0;
}
