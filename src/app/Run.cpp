#include "app/Run.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/MemoryWatch.h"
#include "app/Session.h"
#include "engine/AnalyticsOutbox.h"
#include "engine/EscapedText.h"
#include "engine/FileWrite.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/gl/Renderer.h"
#include "engine/input/InputScript.h"
#include "engine/input/RandomStrokes.h"
#include "engine/physics/StateDigest.h"
#include "engine/ui/DebugLogWindow.h"
#include "engine/window/DevPanels.h"
#include "engine/window/Window.h"
#include "game/QAConsole.h"

#include <imgui.h>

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
  std::optional<InputScript> replay;
  std::optional<RandomStrokes> strokes;
  InputScriptWriter record;
  Vector2 recordScreen{0.0f};
  MemoryWatch memory;
  const AppOptions& options;

  explicit RunState(const AppOptions& o) : options(o) {}

  // Sets up the session; returns an exit code, or -1 to go on.
  int Start(const Vector2& screen) {
    if (!options.dataDir.empty()) Preferences::SetDataDir(options.dataDir);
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
    SessionSetup setup{AssetsDirFor(options), options.level, options.scenePath, options.seed, screen};
    bool badValue = false;
    if (!session.Start(setup, error, badValue)) return Fail(error, badValue ? 2 : 1);
    return -1;
  }

  // The next frame's pointer and step: from the replayed script, or as given.
  InputFrame Next(const InputFrame& live, float liveStep) {
    InputFrame f = live;
    f.deltaTime = liveStep;
    if (replay) {
      f = replay->FrameAt(static_cast<size_t>(session.framesRun()), session.world().screenSize);
      if (f.deltaTime <= 0.0f) f.deltaTime = kFixedStep;
    } else if (strokes) {
      f = strokes->Next(session.world().screenSize);
      f.deltaTime = kFixedStep;
    }
    return f;
  }

  // Records and plays one frame; false (with the line written) when recording failed.
  bool StepWith(const InputFrame& f) {
    if (record.isOpen()) {
      InputFrame saved = f;
      saved.position = f.position / session.world().screenSize * recordScreen;
      std::string error;
      if (!record.Append(saved, error)) return Fail(error), false;
    }
    session.Step(f.deltaTime, f.held, f.position);
    if (options.memory) memory.AfterFrame(session.framesRun());
    return true;
  }

  bool Finished(bool headless) const {
    if (options.frames) return session.framesRun() >= *options.frames;
    if (!headless) return false;
    return session.outcome().ended || session.world().time.time >= kHeadlessLimitSeconds;
  }

  // Writes the record and the closing line; returns the exit code.
  int Finish() {
    int code = 0;
    std::string error;
    if (!record.Close(error)) code = Fail(error);
    auto line = nlohmann::ordered_json::parse(session.SummaryJson());
    if (options.digest) line["digest"] = DigestHex(StateDigest(session.world()));
    if (options.memory) line["memory"] = memory.Figures();
    std::cout << line.dump() << std::endl;
    return code;
  }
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
  Window window;
  std::string error;
  if (!window.Open("Holeway", options.width, options.height, true, error)) return Fail(error);
  Renderer renderer;
  if (!renderer.Init(AssetsDirFor(options), error)) return Fail(error);
  DebugLogWindow::CaptureEngineLog();
  DevPanels::SetLevelLoader(QAConsole::LoadTypedLevel);

  RunState run(options);
  if (int code = run.Start(window.drawableSize()); code >= 0) return code;
  PrimaryPointer pointer;
  FramePacer pacer;
  bool panels = options.devPanels;
  double lastStep = kFixedStep;
  while (true) {
    WindowEvents events;
    window.PollEvents(pointer, events);
    if (events.quit) break;
    if (events.toggleDevPanels) panels = !panels;
    for (const auto& t : events.text) run.session.events().SubmitText(t);
    for (UIKey k : events.keys) run.session.events().SubmitKey(k);

    Vector2 drawable = window.drawableSize();
    run.session.world().screenSize = drawable;
    bool tap = pointer.TakeQuickTap();
    InputFrame live;
    live.held = pointer.held() || tap;
    live.position = pointer.position();
    if (!run.StepWith(run.Next(live, static_cast<float>(std::min(lastStep, 0.25))))) return 1;
    if (run.session.loadFailed()) return 1;  // the scene loader logged the one line saying why

    renderer.Render(run.session.world(), drawable);
    window.BeginImGuiFrame();
    DevPanels::Draw(run.session.world(), renderer.stats(), panels);
    ImGui::Render();
    renderer.RenderImGui(ImGui::GetDrawData(), drawable);

    bool last = run.Finished(false);
    if (last && !options.screenshotPath.empty() && !renderer.CapturePNG(options.screenshotPath, drawable, error))
      return Fail(error);
    window.Swap();
    if (last) break;
    lastStep = pacer.Wait(FramePacer::RateFor(run.session.world().time.targetFrameRate, window.refreshRate()));
  }
  return run.Finish();
}
