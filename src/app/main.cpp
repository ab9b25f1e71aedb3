// holeway: the game in a window, or headless for tests and recorded playthroughs.
#include <iostream>

#include "app/LevelCheck.h"
#include "app/Options.h"
#include "app/Run.h"
#include "app/SoundRun.h"

int main(int argc, char** argv) {
  AppOptions options;
  ParseOutcome parsed = ParseOptions(argc, argv, options);
  // Not running isn't always an error: exit code 0 prints the message to stdout as is, others to
  // stderr with a newline.
  if (!parsed.run) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << (parsed.exitCode == 0 ? "" : "\n");
    return parsed.exitCode;
  }
  // Order decides: the first one-off job asked for runs alone, even with headless set.
  if (options.analyticsDump) return RunAnalyticsDump(options);
  if (!options.importPath.empty()) return RunImport(options);
  if (!options.dumpSoundsDir.empty()) return RunSoundDump(options.dumpSoundsDir);
  return options.headless ? RunHeadless(options) : RunWindow(options);
}
