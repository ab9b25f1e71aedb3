#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <filesystem>

namespace {
ParseOutcome Refuse(const std::string& line) { return {false, 2, "holeway: " + line}; }

// The folder a new file would go to exists (or the path has none).
bool ParentExists(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  return parent.empty() || std::filesystem::is_directory(parent);
}
}  // namespace

ParseOutcome ParseOptions(int argc, const char* const* argv, AppOptions& out) {
  CLI::App app{"Holeway: dig holes, guide the squad."};
  app.set_help_flag("-h,--help", "Print this help and exit");
  long level = 0, frames = 0;
  long long seed = 1;
  app.add_option("--level", level, "Play the N-th level of the scene list (default: the saved level)");
  app.add_flag("--headless", out.headless, "Run without a window (no rendering)");
  app.add_option("--frames", frames, "Stop after N frames");
  app.add_option("--seed", seed, "Seed of the game's random numbers");
  app.add_option("--input", out.inputPath, "Replay an input script (per frame: held x y)");
  app.add_option("--record", out.recordPath, "Write the input script of this session to FILE");
  app.add_option("--screenshot", out.screenshotPath, "Capture the last frame to a PNG file");
  app.add_option("--data-dir", out.dataDir, "Folder of the saved preferences");
  app.add_option("--assets", out.assetsDir, "Folder of the game's assets (holding project.json)");
  app.add_flag("--dev-panels", out.devPanels, "Open the developer panels (debug log, frame) at start; F1 toggles them");
  app.add_option("--width", out.width, "Window or screen width in pixels");
  app.add_option("--height", out.height, "Window or screen height in pixels");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {false, 0, app.help()};
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
    return Refuse(what);
  }
  if (app.count("--level")) {
    if (level < 1 || level > 1000000) return Refuse("--level must be a level number from 1, got " + std::to_string(level));
    out.level = static_cast<int>(level);
  }
  if (app.count("--frames")) {
    if (frames < 1) return Refuse("--frames must be 1 or more, got " + std::to_string(frames));
    out.frames = frames;
  }
  if (seed < 0 || seed > 0xFFFFFFFFll) return Refuse("--seed must be from 0 to 4294967295, got " + std::to_string(seed));
  out.seed = static_cast<uint32_t>(seed);
  for (auto [name, value] : {std::pair{"--width", out.width}, std::pair{"--height", out.height}})
    if (value < 64 || value > 16384) return Refuse(std::string(name) + " must be from 64 to 16384 pixels, got " + std::to_string(value));
  if (!out.inputPath.empty() && !std::filesystem::is_regular_file(out.inputPath))
    return Refuse("--input: no input script at " + out.inputPath);
  for (auto [name, path] : {std::pair{"--record", &out.recordPath}, std::pair{"--screenshot", &out.screenshotPath}}) {
    if (path->empty()) continue;
    if (!ParentExists(*path)) return Refuse(std::string(name) + ": the folder of " + *path + " does not exist");
    if (std::filesystem::is_directory(*path)) return Refuse(std::string(name) + ": " + *path + " is a folder");
  }
  if (!out.screenshotPath.empty() && out.headless)
    return Refuse("--screenshot needs a window: headless runs draw nothing");
  if (!out.dataDir.empty() && std::filesystem::exists(out.dataDir) && !std::filesystem::is_directory(out.dataDir))
    return Refuse("--data-dir: " + out.dataDir + " is not a folder");
  if (!out.assetsDir.empty() && !std::filesystem::is_regular_file(std::filesystem::path(out.assetsDir) / "project.json"))
    return Refuse("--assets: no project.json in " + out.assetsDir);
  return {true, 0, ""};
}
