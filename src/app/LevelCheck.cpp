/*
 * Replays a recording against a level's text without a window, and builds the import of a shared
 * level on that replay. RunImport takes the data folder's lock, loads the project, and hands
 * PlayLevelText to LevelProof as the replayer that SharedLevelFormat::Import can call. Only a
 * level that comes back from the import is saved, with a thumbnail when the palette loads. Results
 * go to stdout as one JSON line and refusals to stderr.
 */
#include "app/LevelCheck.h"

#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/ComponentTable.h"
#include "app/GamePressPlacer.h"
#include "app/Run.h"
#include "app/Session.h"
#include "editor/LevelFiles.h"
#include "editor/LevelProof.h"
#include "editor/LevelThumbnail.h"
#include "editor/SharedLevel.h"
#include "engine/EscapedText.h"
#include "engine/FileWrite.h"
#include "engine/JsonText.h"
#include "engine/Preferences.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/input/InputScript.h"

namespace {
constexpr float kCheckStep = 1.0f / 60.0f;
constexpr double kCheckLimitSeconds = 600.0;  // as a headless run's

int RefuseImport(const std::string& line, int code) {
  std::cerr << "holeway: " << EscapeControlBytes(line) << "\n";
  return code;
}
}  // namespace

// Parses the script first, so a bad recording costs no file and no session. An empty return means
// a win; parse, write and start errors come back through the same string.
std::string PlayLevelText(const std::string& assetsDir, const std::string& sceneText, const std::string& script) {
  std::string error;
  auto replay = InputScript::Parse(script, "the recording", error);
  if (!replay) return error;
  std::error_code ec;
  // A failure here is not reported by itself; the write below then fails and gives the reason.
  std::filesystem::create_directories(LevelFiles::Folder(), ec);
  const std::string path = LevelFiles::Folder() + "/.being-checked.json";
  if (!WriteFileReplacing(path, sceneText, error)) return error;
  std::string verdict;
  {
    // The inner block ends the session, and the placer that refers to its world, before the scene
    // file is removed.
    Session session;
    GamePressPlacer placer{session.world()};
    SessionSetup setup;
    setup.assetsDir = assetsDir;
    setup.scenePath = path;
    setup.customLevel = true;
    bool badValue = false;
    if (!session.Start(setup, error, badValue)) {
      verdict = error;
    } else {
      // The limit is counted in the world's own time, not the clock: at 1/60 s a step, 600 seconds
      // are about 36,000 steps.
      while (!session.outcome().ended && session.world().time.time < kCheckLimitSeconds && !session.loadFailed()) {
        // The session's count of frames run picks the script's frame, and the placer turns
        // recorded places into pixels on this session's screen.
        InputFrame f = replay->FrameAt(static_cast<size_t>(session.framesRun()), session.world().screenSize, &placer);
        session.Step(f.deltaTime > 0 ? f.deltaTime : kCheckStep, f.held, f.position, f.back);
      }
      // A failed load is tested first, since it also leaves the level not won and would otherwise
      // read as a recording that never ends.
      if (session.loadFailed()) verdict = "the level did not load";
      else if (!session.outcome().won) verdict = "its recording " + std::string(session.outcome().ended ? "loses" : "never ends") + " the level";
    }
  }
  std::filesystem::remove(path, ec);
  return verdict;
}

int RunImport(const AppOptions& options) {
  if (!options.dataDir.empty()) Preferences::SetDataDir(options.dataDir);
  std::string why;
  // The folder must be set before it is locked. Exit code 2 covers the lock and an unreadable
  // file; 1 covers a bad project, a refused level or a failed save.
  if (Preferences::LockDataFolder(why) != Preferences::FolderLock::Taken) return RefuseImport("--import: " + why, 2);
  std::string text, error;
  if (!ReadTextFile(options.importPath, text, error)) return RefuseImport(error, 2);
  const std::string assets = AssetsDirFor(options);
  // The scene check reads against the game's project (its layers, tags and prefabs).
  World world;
  RegisterAllComponents();
  ProjectSettings settings;
  if (!ProjectFile::Read(assets + "/project.json", settings, error)) return RefuseImport(error, 1);
  ProjectSettings::Current() = settings;
  // The lambda holds a reference to the local assets path, so the replayer is cleared right after
  // the import, before the result is tested, and no return leaves it behind.
  LevelProof::SetReplayer([&](const std::string& scene, const std::string& script) { return PlayLevelText(assets, scene, script); });
  auto level = SharedLevelFormat::Import(text, options.importPath, error);
  LevelProof::SetReplayer(nullptr);
  if (!level) return RefuseImport(error, 1);
  std::string stem;
  EditorPalette palette;
  std::string noPalette;  // without it the level is imported all the same, with no picture
  const std::string thumbnail =
      palette.Load(assets + "/editor/palette.json", noPalette) ? LevelThumbnail::PngOfText(level->scene, palette) : "";
  if (!LevelFiles::Save(level->name, level->scene, level->proof, thumbnail, stem, error)) return RefuseImport(error, 1);
  std::cout << nlohmann::json{{"imported", stem}, {"name", level->name}, {"proven", true}}.dump() << std::endl;
  return 0;
}
