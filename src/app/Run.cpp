#include "app/Run.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/GamePressPlacer.h"
#include "app/MemoryWatch.h"
#include "app/PageStatus.h"
#include "app/Session.h"
#include "app/SoundRun.h"
#include "audio/SoundSystem.h"
#include "engine/AnalyticsOutbox.h"
#include "engine/EscapedText.h"
#include "engine/FileWrite.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/PageAddress.h"
#include "engine/Preferences.h"
#include "engine/gl/Renderer.h"
#include "engine/input/InputScript.h"
#include "engine/input/RandomStrokes.h"
#include "engine/physics/StateDigest.h"
#include "engine/ui/DebugLogWindow.h"
#include "engine/window/DevPanels.h"
#include "engine/window/PlatformHaptics.h"
#include "engine/window/Window.h"
#include "devtools/DevToolsPanel.h"
#include "app/LevelCheck.h"
#include "editor/CustomLevels.h"
#include "editor/LevelEditorScreen.h"
#include "editor/LevelFiles.h"
#include "editor/LevelProof.h"
#include "editor/Playtest.h"
#include "editor/SharedLevel.h"
#include "engine/JsonText.h"
#include "game/QAConsole.h"
#include "save/SaveLoadSystem.h"


#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef HOLEWAY_DEFAULT_ASSETS
#define HOLEWAY_DEFAULT_ASSETS "assets"
#endif

namespace {
// The frame step of replays and headless runs.
constexpr float kFixedStep = 1.0f / 60.0f;
// Headless runs without --frames stop after this much game time.
constexpr double kHeadlessLimitSeconds = 600.0;

int Fail(const std::string& line, int code = 1) {
  std::cerr << "holeway: " << EscapeControlBytes(line) << "\n";
  return code;
}

// Everything a run shares: the session, the script being replayed (or the random digger) and
// the one being recorded.
struct RunState {
  Session session;
  GamePressPlacer placer{session.world()};  // places replayed presses, names recorded ones
  std::optional<InputScript> replay;
  std::optional<RandomStrokes> strokes;
  InputScriptWriter record;
  Vector2 recordScreen{0.0f};
  MemoryWatch memory;
  bool toldOffScreen = false;
  const AppOptions& options;

  explicit RunState(const AppOptions& o) : options(o) {}

  // Sets up the session; returns an exit code, or -1 to go on.
  int Start(const Vector2& screen) {
    std::string error;
    if (!options.inputPath.empty()) {
      replay = InputScript::Load(options.inputPath, error);
      if (!replay) return Fail(error, 2);
    }
    if (options.randomDig) strokes.emplace(*options.randomDig);
    // Outputs are checked before the session starts (its first scene already plays a frame of no
    // length), so a run never plays to an unwritable end.
    recordScreen = screen;
    if (!options.recordPath.empty() && !record.Open(options.recordPath, screen, error)) return Fail(error);
    if (!options.screenshotPath.empty() && !CheckCanWriteBeside(options.screenshotPath, error)) return Fail(error);
    SessionSetup setup{AssetsDirFor(options), options.level, options.scenePath, options.seed, screen, options.levelFile};
    if (options.edit) setup.scenePath = AssetsDirFor(options) + "/editor/editor.json";
    if (!options.sharedPath.empty()) {
      std::string shared;
      if (!ReadTextFile(options.sharedPath, shared, error)) return Fail(error, 2);
      setup.scenePath = AssetsDirFor(options) + "/" + CustomLevels::kListScene;
      // In the browser the file is the page's copy of its address's link: refusals name the link.
      CustomLevels::OfferShared(shared, PageAddress::InPage() ? "the link" : options.sharedPath);
      // A shared level is taken only once its recording wins it again, played aside.
      const std::string assets = AssetsDirFor(options);
      LevelProof::SetReplayer([assets](const std::string& scene, const std::string& script) { return PlayLevelText(assets, scene, script); });
    }
    bool badValue = false;
    if (!session.Start(setup, error, badValue)) return Fail(error, badValue ? 2 : 1);
    if (!options.editPath.empty()) {
      std::string text;
      EditorState& editor = LevelEditorScreen::State();
      if (!ReadTextFile(options.editPath, text, error) || !LevelFiles::CheckLevelText(text, options.editPath, error) ||
          !editor.document->FromText(text, options.editPath, error))
        return Fail(error, 2);
      editor.name = LevelFiles::DisplayName(std::filesystem::path(options.editPath).stem().string());
    }
    return -1;
  }

  // The next frame's pointer and step: from the replayed script, or as given.
  InputFrame Next(const InputFrame& live, float liveStep) {
    InputFrame f = live;
    f.deltaTime = liveStep;
    if (replay) {
      const Vector2 screen = session.world().screenSize;
      f = replay->FrameAt(static_cast<size_t>(session.framesRun()), screen, &placer);
      if (f.deltaTime <= 0.0f) f.deltaTime = kFixedStep;
      // No finger reaches there: the view on this screen does not show what the script pressed.
      if (f.held && !toldOffScreen && (f.position.x < 0 || f.position.y < 0 || f.position.x > screen.x || f.position.y > screen.y)) {
        toldOffScreen = true;
        Debug::LogWarning("input script: frame " + std::to_string(session.framesRun() + 1) + " presses at " +
                          std::to_string(int(f.position.x)) + ", " + std::to_string(int(f.position.y)) + ", off the " +
                          std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + " screen");
      }
    } else if (strokes) {
      f = strokes->Next(session.world().screenSize);
      f.deltaTime = kFixedStep;
    }
    return f;
  }

  // Records and plays one frame; false (with the line written) when recording failed.
  bool StepWith(const InputFrame& f) {
    const bool playtest = Playtest::Recording();
    if (record.isOpen() || playtest) {
      InputFrame saved = f;
      // A released pointer over the world presses nothing, so only its pixel is kept; released
      // over an element it may be ending a click there.
      saved.place = placer.PlaceUnder(f.position);
      if (!f.held && saved.place.kind == PressPlace::Kind::World) saved.place = PressPlace{};
      if (playtest) Playtest::Record(saved, session.world().screenSize);
      saved.position = f.position / session.world().screenSize * recordScreen;
      std::string error;
      if (record.isOpen() && !record.Append(saved, error)) return Fail(error), false;
    }
    session.Step(f.deltaTime, f.held, f.position, f.back);
    if (options.memory) memory.AfterFrame(session.framesRun());
    return true;
  }

  bool Finished(bool headless) const {
    if (options.frames) return session.framesRun() >= *options.frames;
    if (!headless) return false;
    return session.outcome().ended || session.world().time.time >= kHeadlessLimitSeconds;
  }

  // Whether every change of the progress reached the data folder; a change still waiting for
  // the end of its interval is written first.
  static bool ProgressSaved() {
    SaveLoadSystem* store = SaveLoadSystem::Instance();
    if (store) store->WritePending();
    return Preferences::IsPersistent() && Preferences::LostWrites() == 0 && !(store && store->writeRefused());
  }

  // Whether the replayed script is a proof of the level file: stamped with its text, and it won.
  bool Proves() const {
    std::string scene, script, error;
    return session.outcome().won && ReadTextFile(options.scenePath, scene, error) &&
           ReadTextFile(options.inputPath, script, error) && LevelProof::Matches(script, scene, error);
  }

  // The level file and its proving script as one shared file at --export.
  bool WriteExport(std::string& error) const {
    SharedLevel level;
    level.name = LevelFiles::DisplayName(std::filesystem::path(options.scenePath).stem().string());
    if (!ReadTextFile(options.scenePath, level.scene, error) || !ReadTextFile(options.inputPath, level.proof, error)) return false;
    return WriteFileReplacing(options.exportPath, SharedLevelFormat::ExportText(level), error);
  }

  // Writes the recording and the closing line; returns the exit code: not 0 when the recording
  // or the progress could not be written.
  int Finish() {
    int code = 0;
    std::string error;
    if (!record.Close(error)) code = Fail(error);
    const bool saved = ProgressSaved();
    auto line = nlohmann::ordered_json::parse(session.SummaryJson());
    line["saved"] = saved;
    if (options.digest) line["digest"] = DigestHex(StateDigest(session.world()));
    if (options.memory) line["memory"] = memory.Figures();
    if (options.levelFile && !options.inputPath.empty()) {
      const bool proven = Proves();
      line["proven"] = proven;
      if (!options.exportPath.empty()) {
        if (!proven) code = Fail("--export: the script does not prove the level, so nothing was exported");
        else if (!WriteExport(error)) code = Fail(error);
      }
    }
    std::cout << line.dump() << std::endl;
    if (!saved) code = Fail("the progress was not saved in " + Preferences::DataDir() + " (the lines above say why)");
    return code;
  }
};

// Takes the data folder for this run (before a window opens); returns an exit code, or -1 to go
// on. One game per folder: two would write over each other's progress.
int TakeDataFolder(const AppOptions& options) {
  if (!options.dataDir.empty()) Preferences::SetDataDir(options.dataDir);
  std::string why;
  switch (Preferences::LockDataFolder(why)) {
    case Preferences::FolderLock::Taken: return -1;
    case Preferences::FolderLock::HeldByAnother: return Fail(why + "; close that game or give another --data-dir", 2);
    case Preferences::FolderLock::Unusable:
      // A folder asked for by name is refused; without one the store says what it can do in its
      // stead, and the closing line that nothing was saved.
      return options.dataDir.empty() ? -1 : Fail("--data-dir: " + why, 2);
  }
  return -1;
}

// A window run: opens the window and the session, then plays one frame per call, natively in a
// loop of its own, in the browser from its animation frames.
class WindowLoop {
 public:
  explicit WindowLoop(const AppOptions& options) : _options(options), _run(options), _panels(options.devPanels) {}

  // Opens the window, the renderer and the session; returns an exit code, or -1 to go on.
  int Open() {
    std::string error;
    if (!_window.Open("Holeway", _options.width, _options.height, true, error)) return Fail(error);
    if (!_renderer.Init(AssetsDirFor(_options), error)) return Fail(error);
    DebugLogWindow::CaptureEngineLog();
    DevPanels::SetLevelLoader(QAConsole::LoadTypedLevel);
    DevPanels::SetActions(DevToolsActions);
    PageStatus::Connect();
    const int code = _run.Start(_window.drawableSize());
    if (code < 0) {  // a run refused at its start touches no audio or haptic device
      _sound = StartWindowSound();
      Haptics::SetDevice(OpenPlatformHaptics());
    }
    return code;
  }

  // Plays and draws one frame; the exit code once the run is over.
  std::optional<int> Frame() {
    WindowEvents events;
    _window.PollEvents(_pointer, events);
    if (events.quit) return _run.Finish();
    if (events.toggleDevPanels) _panels = !_panels;
    for (const auto& t : events.text) _run.session.events().SubmitText(t);
    // Escape ends a text edit when a field has the keyboard, and pauses otherwise.
    bool back = events.back && !_run.session.events().selected();
    for (UIKey k : events.keys) _run.session.events().SubmitKey(k);

    Vector2 drawable = _window.drawableSize();
    _run.session.world().screenSize = drawable;
    _run.session.world().safeInsets = PageStatus::SafeInsets();
    _run.session.world().pointer.fingers = _replaying() ? std::vector<Vector2>{} : _pointer.fingers();
    _run.session.world().pointer.wheel = _replaying() ? 0.0f : events.wheel;
    bool tap = _pointer.TakeQuickTap();
    InputFrame live;
    live.held = _pointer.held() || tap;
    live.position = _pointer.position();
    live.back = back;
    if (!_run.StepWith(_run.Next(live, static_cast<float>(std::min(_lastStep, 0.25))))) return 1;
    if (_run.session.loadFailed()) return 1;  // the scene loader logged the one line saying why
    _sound->Update(_run.session.world().time.timeScale == 0.0f);  // only the pause stops time

    _renderer.Render(_run.session.world(), drawable);
    _window.BeginImGuiFrame();
    DevPanels::Draw(_run.session.world(), _renderer.stats(), _panels);
    _renderer.RenderImGuiFrame(drawable);

    bool last = _run.Finished(false);
    std::string error;
    if (last && !_options.screenshotPath.empty() && !_renderer.CapturePNG(_options.screenshotPath, drawable, error))
      return Fail(error);
    _window.Swap();
    PageStatus::AfterFrame(_run.session);
    if (last) return _run.Finish();
#ifdef __EMSCRIPTEN__
    _lastStep = _pacer.Wait(0);  // the browser paces the frames; only measure them
#else
    _lastStep = _pacer.Wait(FramePacer::RateFor(_run.session.world().time.targetFrameRate, _window.refreshRate()));
#endif
    return std::nullopt;
  }

 private:
  const AppOptions& _options;
  // Ended in reverse: the session, then the renderer, then the window with its GL context.
  Window _window;
  Renderer _renderer;
  RunState _run;
  std::unique_ptr<SoundSystem> _sound;  // goes first, so nothing plays into a dying session
  PrimaryPointer _pointer;
  FramePacer _pacer;
  bool _panels = false;
  double _lastStep = kFixedStep;
  // A replayed script is all the input there is: no live fingers or wheel join it.
  bool _replaying() const { return _run.replay.has_value() || _run.strokes.has_value(); }
};
}  // namespace

std::string AssetsDirFor(const AppOptions& options) {
  return options.assetsDir.empty() ? std::string(HOLEWAY_DEFAULT_ASSETS) : options.assetsDir;
}

int RunAnalyticsDump(const AppOptions& options) {
  if (!options.dataDir.empty()) Preferences::SetDataDir(options.dataDir);
  std::error_code ec;
  if (!std::filesystem::exists(Preferences::FilePath(), ec)) return 0;  // nothing was ever stored
  if (!Preferences::IsPersistent()) return 1;  // the store logged why
  for (int64_t after = 0;;) {
    AnalyticsOutboxPage page = AnalyticsOutbox::Read(after, 256);
    for (const AnalyticsEvent& event : page.events) std::cout << AnalyticsEventJsonLine(event) << "\n";
    if (page.end || page.lastId == after) break;
    after = page.lastId;
  }
  std::cout.flush();
  return 0;
}

int RunHeadless(const AppOptions& options) {
  if (int code = TakeDataFolder(options); code >= 0) return code;
  RunState run(options);
  Vector2 screen(static_cast<float>(options.width), static_cast<float>(options.height));
  if (int code = run.Start(screen); code >= 0) return code;
  InputFrame idle;
  idle.position = screen * 0.5f;
  while (!run.Finished(true)) {
    if (!run.StepWith(run.Next(idle, kFixedStep))) return 1;
    if (run.session.loadFailed()) return 1;  // the scene loader logged the one line saying why
  }
  return run.Finish();
}

int RunWindow(const AppOptions& options) {
  if (options.replay) {  // a bad script says so before any window opens
    std::string error;
    if (!InputScript::Load(options.inputPath, error)) return Fail(error, 2);
  }
  if (int code = TakeDataFolder(options); code >= 0) return code;
  auto loop = std::make_unique<WindowLoop>(options);
  if (int code = loop->Open(); code >= 0) return code;
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it calls one frame per display refresh and must get control
  // back between frames. The loop lives on the heap because this function never returns.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* l = static_cast<WindowLoop*>(self);
        std::optional<int> code = l->Frame();
        if (!code) return;
        emscripten_cancel_main_loop();
        delete l;
        emscripten_force_exit(*code);
      },
      loop.release(), 0, true);
  return 0;  // not reached
#else
  while (true)
    if (std::optional<int> code = loop->Frame()) return *code;
#endif
}
