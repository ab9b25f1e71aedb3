// The project file: any bytes as assets/project.json.
#include "FuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Setup();
  ProjectSettings settings;
  std::string error;
  if (!ProjectFile::ReadText(fuzzkit::Text(data, size), fuzzkit::AssetsDir() + "/project.json", settings, error))
    fuzzkit::Refused(error);
  return 0;
}
