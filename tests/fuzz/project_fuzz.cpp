// The project file: any bytes as assets/project.json.
#include "FuzzKit.h"

// Each input is read into its own settings object; a refusal must be one line starting with the
// path, and accepted settings are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Setup();
  ProjectSettings settings;
  std::string error;
  const std::string path = fuzzkit::AssetsDir() + "/project.json";
  if (!ProjectFile::ReadText(fuzzkit::Text(data, size), path, settings, error)) {
    fuzzkit::RequireOneLine(error, path);
    fuzzkit::Refused(error);
  }
  return 0;
}
