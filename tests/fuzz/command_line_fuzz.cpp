// The command line as anything may type it: the bytes split into words at newlines and NULs
// (the rest, control bytes too, stays in the words) and handed to the option parser, never to
// the game. A refusal is exit code 2 and one printable line; what is taken is within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"holeway"};
  std::string word;
  for (size_t i = 0; i < size && words.size() < 64; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\n' || c == '\0') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty() && words.size() < 64) words.push_back(word);
  std::vector<const char*> argv;
  for (const auto& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  AppOptions options;
  ParseOutcome r = ParseOptions(static_cast<int>(words.size()), argv.data(), options);
  if (!r.run) {
    Require(r.exitCode == 0 || r.exitCode == 2);
    if (r.exitCode == 0) return 0;  // the help text
    Require(r.message.rfind("holeway: ", 0) == 0);
    for (char c : r.message) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    return 0;
  }
  Require(r.exitCode == 0);
  if (options.level) Require(*options.level >= 1 && *options.level <= OptionLimits::kMaxLevel);
  if (options.frames) Require(*options.frames >= 1 && *options.frames <= OptionLimits::kMaxFrames);
  Require(options.width >= 64 && options.width <= 16384 && options.height >= 64 && options.height <= 16384);
  for (const std::string* path : {&options.scenePath, &options.inputPath, &options.recordPath, &options.screenshotPath,
                                  &options.dataDir, &options.assetsDir})
    Require(path->size() <= OptionLimits::kMaxPathLength);
  Require(!(options.level && !options.scenePath.empty()));
  Require(!(options.randomDig && !options.inputPath.empty()));
  Require(!(options.headless && !options.screenshotPath.empty()));
  return 0;
}
