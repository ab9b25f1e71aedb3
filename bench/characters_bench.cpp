// Thirty squad members running over three ground blocks while a held finger digs under them:
// whole engine frames (character logic, physics with its contact reports and collider
// re-baking, animation, the dig controller), no drawing.
//   build/bin/characters_bench
#include <benchmark/benchmark.h>

#include "FrameBilling.h"

#include <algorithm>
#include <chrono>

#include "app/Session.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "squad/CharactersManager.h"

namespace {

// Each iteration replays the same 120 frames on a fresh session of the benchmark level.
// worst_frame_ms is the costliest frame taking for each frame its cheapest replay (a pause of
// the machine is not billed to the game); worst_frame_any_ms is the raw worst of any replay;
// mean_frame_ms averages the cheapest replays.
void BM_ThirtyRunnersOverADig(benchmark::State& state) {
  bool wasQuiet = Debug::SetQuiet(true);
  constexpr int kFrames = 120;
  constexpr float kFrameStep = 1.0f / 60.0f;
  FrameBilling billing(kFrames);
  long running = 0, trianglesBefore = 0, trianglesAfter = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Session session;
      SessionSetup setup;
      setup.assetsDir = HOLEWAY_SOURCE_DIR "/tests/characters/data";
      setup.level = 3;  // levels/bench.json
      std::string error;
      bool badValue = false;
      if (!session.Start(setup, error, badValue)) {
        state.SkipWithError(error.c_str());
        break;
      }
      for (int f = 0; f < 3; ++f) session.Step(kFrameStep, false, {});
      CharactersManager* manager = CharactersManager::Instance();
      Camera* camera = session.world().FindObjectOfType<Camera>();
      if (!manager || !camera) {
        state.SkipWithError("the benchmark level lacks its characters manager or camera");
        break;
      }
      manager->ActivatePlayersOnStart();
      for (int f = 0; f < 60; ++f) session.Step(kFrameStep, false, {});  // land and get running
      trianglesBefore = session.GroundTriangleCount();
      state.ResumeTiming();

      for (int f = 0; f < kFrames; ++f) {
        // Held on the middle block's top edge, moving with the runners.
        Vector3 finger(8.0f + 2.5f * float(f) * kFrameStep, -0.2f, -1.0f);
        Vector2 screen(camera->WorldToScreenPoint(finger));
        auto start = std::chrono::steady_clock::now();
        session.Step(kFrameStep, true, screen);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        billing.Add(f, ms);
      }
      trianglesAfter = session.GroundTriangleCount();
      running = 0;
      for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>())
        running += p->CurrentState() == CharacterState::Run || p->CurrentState() == CharacterState::Fall;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  billing.Report(state);
  state.counters["moving_at_end"] = double(running);
  state.counters["ground_triangles_added"] = double(trianglesAfter - trianglesBefore);  // the dig's cut
  Debug::SetQuiet(wasQuiet);
}
BENCHMARK(BM_ThirtyRunnersOverADig)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
