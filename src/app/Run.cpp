#include "app/Run.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "app/Session.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/gl/Renderer.h"
#include "engine/input/InputScript.h"
#include "engine/ui/DebugLogWindow.h"
#include "engine/window/DevPanels.h"
#include "engine/window/Window.h"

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
  std::cerr << "holeway: " << line << "\n";
  return code;
}

// Everything a run shares: the session, the script being replayed and the one being recorded.
struct RunState {
  Session session;
  std::optional<InputScript> replay;
  InputScript record;
  const AppOptions& options;

  explicit RunState(const AppOptions& o) : options(o) {}

  // Sets up the session; returns an exit code, or -1 to go on.
  int Start(const Vector2& screen) {
    if (!options.dataDir.empty()) Preferences::SetDataDir(options.dataDir);
    if (!options.inputPath.empty()) {
      std::string error;
      replay = InputScript::Load(options.inputPath, error);
      if (!replay) return Fail(error, 2);
    }
    record.screenSize = screen;
    SessionSetup setup{AssetsDirFor(options), options.level, options.seed, screen};
    std::string error;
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
    }
    return f;
  }

  void StepWith(const InputFrame& f) {
    if (!options.recordPath.empty()) {
      InputFrame saved = f;
      saved.position = f.position / session.world().screenSize * record.screenSize;
      record.frames.push_back(saved);
    }
    session.Step(f.deltaTime, f.held, f.position);
  }

  bool Finished(bool headless) const {
    if (options.frames) return session.framesRun() >= *options.frames;
    if (!headless) return false;
    return session.outcome().ended || session.world().time.time >= kHeadlessLimitSeconds;
  }

  // Writes the record and the closing line; returns the exit code.
  int Finish() {
    int code = 0;
    if (!options.recordPath.empty()) {
      std::string error;
      if (!record.Save(options.recordPath, error)) code = Fail(error);
    }
    std::cout << session.SummaryJson() << std::endl;
    return code;
  }
};
}  // namespace

std::string AssetsDirFor(const AppOptions& options) {
  return options.assetsDir.empty() ? std::string(HOLEWAY_DEFAULT_ASSETS) : options.assetsDir;
}

int RunHeadless(const AppOptions& options) {
  RunState run(options);
  Vector2 screen(static_cast<float>(options.width), static_cast<float>(options.height));
  if (int code = run.Start(screen); code >= 0) return code;
  InputFrame idle;
  idle.position = screen * 0.5f;
  while (!run.Finished(true)) {
    run.StepWith(run.Next(idle, kFixedStep));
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
    run.StepWith(run.Next(live, static_cast<float>(std::min(lastStep, 0.25))));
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
