// A level of the game played headless from its recorded solution (assets/solutions/<N>.txt),
// every frame timed: the UI event pass and the World's frame, no drawing.
//   build/bin/level_bench                    levels 1 and 26 (a light one and the heaviest)
//   build/bin/level_bench --levels=3,7       others; --levels=all plays the 30
// Instruction counts per frame, which do not depend on the machine's load, come from
// scripts/frame-cost.
#include <benchmark/benchmark.h>

#include "FrameBilling.h"
#include "TempStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/Log.h"
#include "engine/input/InputScript.h"

namespace {

constexpr float kFrameStep = 1.0f / 60.0f;
constexpr int kLevels = 30;
// Frames left out of the figures: the scene load and the first frames' allocations, as
// scripts/frame-cost leaves them out.
constexpr size_t kStartFrames = 60;

// One replay of the level: the cost of every frame in milliseconds, and the game time played.
struct Replay {
  std::vector<double> frameMs;
  double gameSeconds = 0;
};

std::optional<Replay> Play(int level, const InputScript& script, std::string& error) {
  TempStore store;
  Session session;
  SessionSetup setup;
  setup.assetsDir = HOLEWAY_SOURCE_DIR "/assets";
  setup.level = level;
  setup.screenSize = {1280.0f, 720.0f};
  bool badValue = false;
  if (!session.Start(setup, error, badValue)) return std::nullopt;
  Replay replay;
  while (!session.outcome().ended && size_t(session.framesRun()) < script.frames.size()) {
    InputFrame f = script.FrameAt(size_t(session.framesRun()), session.world().screenSize);
    float dt = f.deltaTime > 0.0f ? f.deltaTime : kFrameStep;
    auto start = std::chrono::steady_clock::now();
    session.Step(dt, f.held, f.position, f.back);
    replay.frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (session.loadFailed()) {
      error = "level " + std::to_string(level) + ": its scene failed to load";
      return std::nullopt;
    }
  }
  replay.gameSeconds = session.world().time.time;
  return replay;
}

// Each iteration replays the whole solution on a fresh session; every frame after the first 60
// is billed its cheapest replay (FrameBilling). realtime_factor is the game time of those frames
// over the sum of their costs.
void BM_LevelSolution(benchmark::State& state) {
  int level = int(state.range(0));
  std::string error;
  std::string path = HOLEWAY_SOURCE_DIR "/assets/solutions/" + std::to_string(level) + ".txt";
  std::optional<InputScript> script = InputScript::Load(path, error);
  if (!script) {
    state.SkipWithError(error.c_str());
    return;
  }
  bool wasQuiet = Debug::SetQuiet(true);
  std::vector<Replay> replays;
  for (auto _ : state) {
    std::optional<Replay> replay = Play(level, *script, error);
    if (!replay) {
      state.SkipWithError(error.c_str());
      break;
    }
    replays.push_back(std::move(*replay));
  }
  Debug::SetQuiet(wasQuiet);
  if (replays.empty()) return;
  size_t frames = replays.front().frameMs.size();
  if (frames <= kStartFrames) {
    state.SkipWithError("the level ended before its start-up frames were over");
    return;
  }
  FrameBilling billing(int(frames - kStartFrames));
  for (const Replay& r : replays) {
    if (r.frameMs.size() != frames) {
      state.SkipWithError("the replays played different numbers of frames");
      return;
    }
    for (size_t f = kStartFrames; f < frames; ++f) billing.Add(int(f - kStartFrames), r.frameMs[f]);
  }
  billing.Report(state);
  double billedSeconds = double(state.counters["mean_frame_ms"]) * double(frames - kStartFrames) / 1000.0;
  double gameSeconds = replays.front().gameSeconds * double(frames - kStartFrames) / double(frames);
  state.counters["frames"] = double(frames);
  state.counters["realtime_factor"] = gameSeconds / billedSeconds;
}

// The levels of a --levels value: "all", or numbers separated by commas; empty when bad.
std::vector<int> ParseLevels(const std::string& text) {
  std::vector<int> levels;
  if (text == "all") {
    for (int n = 1; n <= kLevels; ++n) levels.push_back(n);
    return levels;
  }
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = std::min(text.find(',', at), text.size());
    std::string item = text.substr(at, comma - at);
    char* end = nullptr;
    long n = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || n < 1 || n > kLevels) return {};
    levels.push_back(int(n));
    at = comma + 1;
  }
  return levels;
}

}  // namespace

int main(int argc, char** argv) {
  std::string levelsText = "1,26";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--levels=", 0) == 0)
      levelsText = arg.substr(9);
    else
      rest.push_back(argv[i]);
  }
  std::vector<int> levels = ParseLevels(levelsText);
  if (levels.empty()) {
    std::fprintf(stderr, "level_bench: --levels=%s: expected \"all\" or level numbers 1..%d separated by commas\n",
                 levelsText.c_str(), kLevels);
    return 2;
  }
  auto* bench = benchmark::RegisterBenchmark("BM_LevelSolution", BM_LevelSolution);
  for (int level : levels) bench->Arg(level);
  bench->Unit(benchmark::kMillisecond)->Iterations(3);
  int restCount = int(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
