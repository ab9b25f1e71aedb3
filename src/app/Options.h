#pragma once
// The holeway command line.
#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
  std::optional<int> level;      // 1-based; none: the saved level
  bool headless = false;
  std::optional<long> frames;    // stop after this many frames
  uint32_t seed = 1;
  std::string inputPath;         // input script to replay
  std::string recordPath;        // where to write what the player did
  std::string screenshotPath;    // PNG of the last frame
  std::string dataDir;           // preference folder
  std::string assetsDir;         // the game's assets (project.json)
  bool devPanels = false;        // developer panels open from the start (F1 toggles)
  int width = 1280;
  int height = 720;
};

struct ParseOutcome {
  bool run = false;     // false: exit with exitCode (help printed, or a refused value)
  int exitCode = 0;
  std::string message;  // one line for stderr (refusals) or the help text (stdout)
};

// Reads the command line into `out`. A bad value is refused with exit code 2 and a one-line
// message naming the option.
ParseOutcome ParseOptions(int argc, const char* const* argv, AppOptions& out);
