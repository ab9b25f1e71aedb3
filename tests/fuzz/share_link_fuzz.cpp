// Shared levels, as a link's fragment or an export file: any bytes unpacked and checked as an
// import would (scene read against the fuzz project, proof stamp), refused in one line or taken.
#include "FuzzKit.h"
#include "editor/SharedLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Setup();
  fuzzkit::ProjectWorld world;
  std::string why;
  auto level = SharedLevelFormat::Import(fuzzkit::Text(data, size), "fuzz.link", why);
  if (!level) {
    fuzzkit::RequireOneLine(why, "fuzz.link");
    return fuzzkit::Refused(why), 0;
  }
  return 0;
}
