/*
 * Turns the command line into AppOptions, or into a refusal of one line with exit code 2. CLI11
 * only collects the words; numbers are then read by ParseWhole, paths are checked, and options
 * that contradict each other are refused. The shorthands come before the checks they feed:
 * --level-file becomes a scene path and --replay an input path, so later tests see one field for
 * both spellings. The checks look at the disk but write nothing, and the first one that fails
 * decides the message.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "app/Run.h"
#include "engine/EscapedText.h"
#include "engine/Preferences.h"
#include "engine/input/InputScript.h"

namespace fs = std::filesystem;

namespace {
// One line, printable, and short even when it quotes a huge word.
ParseOutcome Refuse(const std::string& line) {
  // Escaping can lengthen the text, so it comes before the cut, and the 300 characters bound what
  // is really shown (the prefix not counted).
  std::string shown = EscapeControlBytes(line);
  if (shown.size() > 300) shown = shown.substr(0, 297) + "...";
  return {false, 2, "holeway: " + shown};
}

// A typed value as a refusal shows it: quoted, and not all of a huge one.
std::string Typed(const std::string& text) {
  // A word of 101 characters becomes its first 97 and three dots, 100 in all, inside the quotes.
  return "'" + (text.size() > 100 ? text.substr(0, 97) + "..." : text) + "'";
}

// A whole number in [lo, hi] written in decimal, nothing else around it.
bool ParseWhole(const std::string& text, long long lo, long long hi, long long& out) {
  long long v = 0;
  // from_chars takes no leading space or plus sign and reports overflow through ec. For "12x" it
  // reads 12 but stops at the x, so the end test refuses it; an empty text fails through ec. `out`
  // is written only on success.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The folder a new file would go to exists (or the path has none).
bool ParentExists(const std::string& path) {
  std::error_code ec;
  auto parent = fs::path(path).parent_path();
  // A bare name such as "shot.png" has an empty parent and goes to the current folder, which needs
  // no check.
  return parent.empty() || fs::is_directory(parent, ec);
}

// Works on the spelling alone, so it can compare files that do not exist yet: "a/../b.png" and
// "b.png" come out the same. Symbolic links are not followed.
std::string Normal(const std::string& path) {
  std::error_code ec;
  return fs::absolute(path, ec).lexically_normal().string();
}

// Whether `path` is `folder` or lies inside it, symbolic links followed as far as they exist.
bool IsInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec).lexically_normal();
  fs::path f = fs::weakly_canonical(fs::absolute(folder, ec), ec).lexically_normal();
  // A trailing separator gives the path an empty last part, which would match no part of `p` and
  // make everything inside look outside.
  if (f.filename().empty()) f = f.parent_path();  // a trailing separator
  // Compares whole path parts, not characters: "/a/b" contains "/a/b/c", as its parts run out
  // first, but not "/a/bc", where "b" meets "bc". A path equal to the folder counts as inside.
  auto [fromFolder, fromPath] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  return fromFolder == f.end();
}

// Why the recording may not go to `path` ("" when it may): it would write over the saved
// progress, the game's own files, or a file that is not a recording.
std::string RecordRefusal(const AppOptions& options) {
  const std::string& path = options.recordPath;
  // Parsing only fills in the options and does not tell Preferences of a new folder, so --data-dir
  // is looked at here before the current one.
  const std::string data = options.dataDir.empty() ? Preferences::DataDir() : options.dataDir;
  if (IsInside(path, data))
    return Typed(path) + " is in the data folder " + Typed(data) + ", where the saved progress is kept";
  const std::string assets = AssetsDirFor(options);
  if (IsInside(path, assets)) return Typed(path) + " is in the game's assets folder " + Typed(assets);
  std::error_code ec;
  std::string notScript;
  // An earlier recording loads as a script and may be replaced; a file that does not exist yet
  // passes too. The loader's own message is dropped in favour of the one below.
  if (fs::is_regular_file(path, ec) && !InputScript::Load(path, notScript))
    return Typed(path) + " exists and is not an input script; recording would write over it";
  return "";
}
}  // namespace

// `out` is filled in along the way, so after a refusal it may hold some of the values; use it only
// when the outcome is a success.
ParseOutcome ParseOptions(int argc, const char* const* argv, AppOptions& out) {
  CLI::App app{"Holeway: dig holes, guide the squad."};
  app.set_help_flag("-h,--help", "Print this help and exit");
  // Numbers are taken as typed and read here, so a refusal can show exactly what was given.
  std::string level, frames, seed, randomDig, width, height, replay, levelFile;
  app.add_option("--level", level, "Play the N-th level of the scene list (default: the saved level)");
  app.add_option("--scene", out.scenePath, "Play the scene file FILE (a test level, a level being made)");
  app.add_option("--level-file", levelFile,
                 "Play a custom level's file FILE; with --input, the closing line tells whether the script proves it");
  app.add_option("--export", out.exportPath,
                 "With --level-file and a proving --input: write the level and its proof as one shared file FILE");
  app.add_option("--import", out.importPath, "Take a shared level (an exported file) into the data folder, if it is proven");
  // The file may be left out, so --edit alone leaves editPath empty. That is why `edit` is set
  // from the option's count and not from the path.
  app.add_option("--edit", out.editPath, "Open the level editor (on the level file FILE)")->expected(0, 1);
  app.add_option("--open-shared", out.sharedPath,
                 "Open the list of players' levels offering the shared level in FILE (a link's fragment or an export file)");
  app.add_flag("--headless", out.headless, "Run without a window (no rendering)");
  app.add_option("--frames", frames, "Stop after N frames (at most 10000000)");
  app.add_option("--seed", seed, "Seed of the game's random numbers");
  app.add_option("--input", out.inputPath, "Replay an input script (per frame: held x y)");
  app.add_option("--replay", replay,
                 "Watch a recorded input script played in the window at normal speed (the level: --level, or N of a file "
                 "named N.txt or N-lose.txt)");
  app.add_option("--random-dig", randomDig, "Dig at random with a pointer seeded by SEED (long unattended runs)");
  app.add_option("--record", out.recordPath, "Write the input script of this session to FILE as it plays");
  app.add_option("--screenshot", out.screenshotPath, "Capture the last frame to a PNG file");
  app.add_option("--data-dir", out.dataDir, "Folder of the saved preferences");
  app.add_option("--assets", out.assetsDir, "Folder of the game's assets (holding project.json)");
  app.add_flag("--digest", out.digest, "Add the digest of the final game state to the closing line");
  app.add_flag("--memory", out.memory, "Add resident memory figures (after warm-up, peak, end) to the closing line");
  app.add_flag("--dev-panels", out.devPanels, "Open the developer panels (debug log, frame) at start; F1 toggles them");
  app.add_flag("--analytics-dump", out.analyticsDump,
               "Print the analytics outbox as JSON lines, one per event, oldest first, and exit");
  app.add_option("--dump-sounds", out.dumpSoundsDir, "Write every sound effect into DIR as WAV files and exit");
  app.add_option("--width", width, "Window or screen width in pixels");
  app.add_option("--height", height, "Window or screen height in pixels");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help also stops the start, but with code 0 and its full text. This catch must stay first,
    // because CallForHelp derives from ParseError and would otherwise be taken for a refusal.
    return {false, 0, app.help()};
  } catch (const CLI::ParseError& e) {
    return Refuse(e.what());
  }

  long long v = 0;
  out.edit = app.count("--edit") > 0;
  if (app.count("--level-file")) {
    // Tested before scenePath is overwritten below, while it can still only come from --scene.
    if (!out.scenePath.empty()) return Refuse("--level-file and --scene both pick what to play; give one");
    if (levelFile.empty()) return Refuse("--level-file: the path is empty");
    // From here a level file is a scene like any other, and the existence and conflict checks on
    // scenePath cover it. The levelFile flag remains for the wording of a refusal and for
    // --export.
    out.scenePath = levelFile;
    out.levelFile = true;
  }
  if (app.count("--level")) {
    if (!ParseWhole(level, 1, OptionLimits::kMaxLevel, v))
      return Refuse("--level must be a level number from 1 to " + std::to_string(OptionLimits::kMaxLevel) +
                    ", got " + Typed(level));
    out.level = static_cast<int>(v);
  }
  if (app.count("--frames")) {
    if (!ParseWhole(frames, 1, OptionLimits::kMaxFrames, v))
      return Refuse("--frames must be a whole number from 1 to " + std::to_string(OptionLimits::kMaxFrames) +
                    ", got " + Typed(frames));
    out.frames = static_cast<long>(v);
  }
  if (app.count("--seed")) {
    // The upper bound is the largest 32-bit unsigned value, so the cast below loses nothing.
    if (!ParseWhole(seed, 0, 0xFFFFFFFFll, v)) return Refuse("--seed must be from 0 to 4294967295, got " + Typed(seed));
    out.seed = static_cast<uint32_t>(v);
  }
  if (app.count("--random-dig")) {
    if (!ParseWhole(randomDig, 0, 0xFFFFFFFFll, v))
      return Refuse("--random-dig must be a seed from 0 to 4294967295, got " + Typed(randomDig));
    out.randomDig = static_cast<uint32_t>(v);
  }
  // Each row ties an option's name to its typed text and its target field. An option not given is
  // skipped, which leaves the field's default.
  for (auto [name, text, field] : {std::tuple{"--width", &width, &out.width}, std::tuple{"--height", &height, &out.height}}) {
    if (!app.count(name)) continue;
    if (!ParseWhole(*text, 64, 16384, v))
      return Refuse(std::string(name) + " must be from 64 to 16384 pixels, got " + Typed(*text));
    *field = static_cast<int>(v);
  }

  // Runs before any path here is looked up on disk, so the later checks get paths of bounded
  // length. Another path option of this kind only needs a row.
  for (auto [name, path] : {std::pair{"--scene", &out.scenePath}, std::pair{"--input", &out.inputPath},
                            std::pair{"--record", &out.recordPath}, std::pair{"--screenshot", &out.screenshotPath},
                            std::pair{"--data-dir", &out.dataDir}, std::pair{"--assets", &out.assetsDir},
                            std::pair{"--dump-sounds", &out.dumpSoundsDir}, std::pair{"--import", &out.importPath}, std::pair{"--export", &out.exportPath}}) {
    if (path->size() > OptionLimits::kMaxPathLength)
      return Refuse(std::string(name) + ": the path is longer than " + std::to_string(OptionLimits::kMaxPathLength) +
                    " characters");
    // The count tells an empty path that was typed, as in --scene "", from an option that was not
    // given; only the first is refused.
    if (app.count(name) && path->empty()) return Refuse(std::string(name) + ": the path is empty");
  }
  // Taking an error code keeps the filesystem calls from throwing; a path that cannot be examined
  // then simply counts as not there.
  std::error_code ec;
  if (app.count("--replay")) {
    if (replay.size() > OptionLimits::kMaxPathLength)
      return Refuse("--replay: the path is longer than " + std::to_string(OptionLimits::kMaxPathLength) + " characters");
    if (replay.empty()) return Refuse("--replay: the path is empty");
    if (out.headless) return Refuse("--replay plays in the window; for a headless run give the script with --input");
    // Must come before inputPath is set to the replay file, or --replay would be refused as
    // clashing with itself.
    if (!out.inputPath.empty() || out.randomDig) return Refuse("--replay drives the pointer itself; leave out --input and --random-dig");
    if (!fs::is_regular_file(replay, ec)) return Refuse("--replay: no input script at " + Typed(replay));
    out.inputPath = replay;
    out.replay = true;
    // A solution's file name says its level: assets/solutions/7.txt and 7-lose.txt are level 7's.
    std::string stem = fs::path(replay).stem().string();
    // Only a closing "-lose" is cut: in "7-lose" it is found at 1, and 1 + 5 is the length 6, so
    // "7" remains. "7-lose-b" stays whole and then does not read as a number.
    if (auto dash = stem.find("-lose"); dash != std::string::npos && dash + 5 == stem.size()) stem.resize(dash);
    // An explicit --level or scene wins over the file name. A name that is not a level number is
    // no error; the level just stays unset.
    if (!out.level && out.scenePath.empty() && ParseWhole(stem, 1, OptionLimits::kMaxLevel, v)) out.level = static_cast<int>(v);
  }
  // A level taken from a replay's name cannot trip this, since it is set only when there is no
  // scene path.
  if (!out.scenePath.empty() && out.level) return Refuse("--scene and --level both pick what to play; give one");
  if (!out.scenePath.empty() && !fs::is_regular_file(out.scenePath, ec))
    return Refuse(std::string(out.levelFile ? "--level-file: no level file at " : "--scene: no scene file at ") + Typed(out.scenePath));
  if (!out.exportPath.empty() && (!out.levelFile || out.inputPath.empty()))
    return Refuse("--export writes a proven level: give --level-file and the --input that wins it");
  if (!out.exportPath.empty() && !ParentExists(out.exportPath))
    return Refuse("--export: the folder of " + Typed(out.exportPath) + " does not exist");
  if (!out.importPath.empty() && !fs::is_regular_file(out.importPath, ec))
    return Refuse("--import: no file at " + Typed(out.importPath));
  // --edit is checked apart from the table above because an empty path is allowed for it.
  if (out.editPath.size() > OptionLimits::kMaxPathLength)
    return Refuse("--edit: the path is longer than " + std::to_string(OptionLimits::kMaxPathLength) + " characters");
  if (!out.editPath.empty() && !fs::is_regular_file(out.editPath, ec))
    return Refuse("--edit: no level file at " + Typed(out.editPath));
  if (!out.sharedPath.empty() && !fs::is_regular_file(out.sharedPath, ec))
    return Refuse("--open-shared: no file at " + Typed(out.sharedPath));
  // The scenePath test covers --level-file as well, which was copied into it earlier.
  if (!out.sharedPath.empty() && (out.edit || !out.scenePath.empty() || out.level))
    return Refuse("--open-shared opens the list of players' levels; leave out --edit, --level, --scene and --level-file");
  if (out.edit && (!out.scenePath.empty() || out.level)) return Refuse("--edit opens the editor; leave out --level, --scene and --level-file");
  if (!out.inputPath.empty() && out.randomDig) return Refuse("--input and --random-dig both drive the pointer; give one");
  // A replay file has already passed this test under its own name, so the message can speak of
  // --input.
  if (!out.inputPath.empty() && !fs::is_regular_file(out.inputPath, ec))
    return Refuse("--input: no input script at " + Typed(out.inputPath));
  for (auto [name, path] : {std::pair{"--record", &out.recordPath}, std::pair{"--screenshot", &out.screenshotPath}}) {
    if (path->empty()) continue;
    if (!ParentExists(*path)) return Refuse(std::string(name) + ": the folder of " + Typed(*path) + " does not exist");
    if (fs::is_directory(*path, ec)) return Refuse(std::string(name) + ": " + Typed(*path) + " is a folder");
    // A device or a FIFO could block the run or be replaced by the finished file.
    if (fs::exists(*path, ec) && !fs::is_regular_file(*path, ec))
      return Refuse(std::string(name) + ": " + Typed(*path) + " is not a regular file");
  }
  // Compares the files themselves, so another spelling or a link to the script is caught too, and
  // so is a --replay script. If the recording does not exist yet, the call reports an error and
  // gives false, which is right here.
  if (!out.recordPath.empty() && !out.inputPath.empty() && fs::equivalent(out.recordPath, out.inputPath, ec))
    return Refuse("--record: " + Typed(out.recordPath) + " is the --input script; recording would overwrite it");
  // Neither file need exist yet, so the spellings are compared rather than the files.
  if (!out.recordPath.empty() && !out.screenshotPath.empty() && Normal(out.recordPath) == Normal(out.screenshotPath))
    return Refuse("--record and --screenshot name the same file " + Typed(out.recordPath));
  // Comes after the loop above, which has ruled out folders and devices, because RecordRefusal may
  // open and read the file.
  if (!out.recordPath.empty())
    if (std::string why = RecordRefusal(out); !why.empty()) return Refuse("--record: " + why);
  if (!out.screenshotPath.empty() && out.headless)
    return Refuse("--screenshot needs a window: headless runs draw nothing");
  // A folder that does not exist yet is accepted; only something else already standing at that
  // path is refused. The same goes for --data-dir below.
  if (!out.dumpSoundsDir.empty() && fs::exists(out.dumpSoundsDir, ec) && !fs::is_directory(out.dumpSoundsDir, ec))
    return Refuse("--dump-sounds: " + Typed(out.dumpSoundsDir) + " is not a folder");
  if (!out.dataDir.empty() && fs::exists(out.dataDir, ec) && !fs::is_directory(out.dataDir, ec))
    return Refuse("--data-dir: " + Typed(out.dataDir) + " is not a folder");
  // project.json is what marks an assets folder, so a mistyped path is refused here rather than
  // when the project is read.
  if (!out.assetsDir.empty() && !fs::is_regular_file(fs::path(out.assetsDir) / "project.json", ec))
    return Refuse("--assets: no project.json in " + Typed(out.assetsDir));
  return {true, 0, ""};
}
