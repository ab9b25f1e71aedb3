#pragma once
// The holeway command line.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JsonText.h"

struct AppOptions {
  std::optional<int> level;      // 1-based; none: the saved level (or the --scene file)
  std::string scenePath;         // a scene file to play instead of a level of the build list
  bool levelFile = false;        // --level-file: the scene is a custom level (no campaign progress; proof told)
  std::string exportPath;        // --export: where a proven --level-file run writes its shared file
  std::string importPath;        // --import: a shared level to take into the data folder
  bool edit = false;             // --edit: the level editor
  std::string editPath;          // --edit FILE: the level file it opens
  std::string sharedPath;        // --open-shared FILE: a shared level (a link's fragment or an export file) offered to play
  bool headless = false;
  std::optional<long> frames;    // stop after this many frames
  uint32_t seed = 1;
  std::string inputPath;         // input script to replay
  bool replay = false;           // --replay: the input script played in the window at its own pace
  std::optional<uint32_t> randomDig;  // seed of a pointer that digs at random
  std::string recordPath;        // where to write what the player did
  std::string screenshotPath;    // PNG of the last frame
  std::string dataDir;           // preference folder
  std::string assetsDir;         // the game's assets (project.json)
  bool digest = false;           // the closing line carries the state digest
  bool memory = false;           // the closing line carries resident memory figures
  bool devPanels = false;        // developer panels open from the start (F1 toggles)
  bool analyticsDump = false;    // print the analytics outbox and exit
  std::string dumpSoundsDir;     // write every sound effect there as WAV files and exit
  int width = 1280;
  int height = 720;
};

// What the command line may ask for.
namespace OptionLimits {
constexpr long kMaxFrames = 10000000;  // about 46 hours at 60 frames a second
constexpr int kMaxLevel = 1000000;
constexpr size_t kMaxPathLength = ReadLimits::kMaxPathLength;  // as for every file the engine reads
}  // namespace OptionLimits

struct ParseOutcome {
  bool run = false;     // false: exit with exitCode (help printed, or a refused value)
  int exitCode = 0;
  std::string message;  // one line for stderr (refusals) or the help text (stdout)
};

// Reads the command line into `out`. A bad value is refused with exit code 2 and a one-line
// message naming the option and showing the value as typed (control bytes escaped). Only looks
// at the file system, never writes to it.
ParseOutcome ParseOptions(int argc, const char* const* argv, AppOptions& out);
