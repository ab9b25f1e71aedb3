// Digging costs: one press with its mesh emission, the worst frame of a held and dragged
// finger (digs, emission, dust thinning and the colliders' re-baking in the physics steps),
// a press that changes nothing, and building a block's grid.
//   build/bin/dig_bench
#include <benchmark/benchmark.h>

#include "FrameBilling.h"

#include <algorithm>
#include <chrono>

#include "effects/VFXManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "ground/Ground.h"
#include "ground/TapHallManager.h"

namespace {

constexpr int kGroundLayer = 8;
constexpr int kGroundBorderLayer = 12;  // walls: collide with characters, not searched by taps
constexpr int kCatcherLayer = 13;

// A block at the origin whose face lies at z = -0.5, with its renderers and colliders.
Ground* MakeBlock(Scene& scene, Vector3 scale, bool withColliders) {
  auto object = GameObject::CreateDetached("Ground");
  object->layer = kGroundLayer;
  object->transform().SetLocalScale(scale);
  auto* ground = object->AddComponent<Ground>();
  ground->faceMeshFilter = object->AddComponent<MeshFilter>();
  auto border = GameObject::CreateDetached("Border");
  border->layer = kGroundBorderLayer;
  ground->borderMeshFilter = border->AddComponent<MeshFilter>();
  if (withColliders) {
    ground->faceMeshCollider = object->AddComponent<MeshCollider>();
    ground->borderMeshCollider = border->AddComponent<MeshCollider>();
  }
  object->AddChild(std::move(border));
  return scene.AddRoot(std::move(object))->GetComponent<Ground>();
}

// One press of radius 0.6 with its emission (face and walls) in the middle of a whole
// 7 x 3.5 block; the block is rebuilt, untimed, before every press (timed by hand: pausing the
// benchmark's clock costs more than the press).
void BM_PressWithEmission_7x3_5(benchmark::State& state) {
  World world;
  Scene& scene = world.CreateScene("Bench");
  Ground* ground = MakeBlock(scene, {7, 3.5f, 1}, false);
  std::vector<Vector3> removed;
  for (auto _ : state) {
    ground->Initialize();
    removed.clear();
    auto start = std::chrono::steady_clock::now();
    ground->PressNow(Vector3(0.1f, 0.05f, -0.5f), 0.6f, &removed);
    benchmark::DoNotOptimize(removed.data());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["removed"] = double(removed.size());
}
BENCHMARK(BM_PressWithEmission_7x3_5)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A press that reaches no point: only the reset and the distance scan over the grid.
void BM_PressThatChangesNothing_20x10(benchmark::State& state) {
  World world;
  Scene& scene = world.CreateScene("Bench");
  Ground* ground = MakeBlock(scene, {20, 10, 1}, false);
  Vector3 between = ground->customMeshData->Points[0]->GlobalPosition + Vector3(0.1f, 0.1f, 0);
  for (auto _ : state) ground->PressNow(between, 0.05f);
  state.counters["points"] = double(ground->customMeshData->Points.size());
}
BENCHMARK(BM_PressThatChangesNothing_20x10)->Unit(benchmark::kMicrosecond);

// Building the grid and its first meshes.
void BM_GridConstruction_20x10(benchmark::State& state) {
  World world;
  Scene& scene = world.CreateScene("Bench");
  Ground* ground = MakeBlock(scene, {20, 10, 1}, false);
  for (auto _ : state) ground->Initialize();
  state.counters["triangles"] = double(ground->customMeshData->Triangles.size());
}
BENCHMARK(BM_GridConstruction_20x10)->Unit(benchmark::kMicrosecond);

// A finger held on a 20 x 10 block and dragged 3 units a second for 2 s at 60 frames a second;
// each frame is a whole engine frame: the physics step when one is due (re-baking the collider
// tiles changed since the last one), the dig controller's presses and emissions, the dust
// requests. Each iteration replays the same 120 frames on a fresh scene. worst_frame_ms is the
// costliest frame, taking for each frame its cheapest replay, so that a pause of the machine
// (other processes, the scheduler) is not counted as the frame's cost; worst_frame_any_ms is
// the costliest frame of any replay, pauses included. mean_frame_ms averages the same cheapest
// replays.
void BM_DraggedFinger_20x10(benchmark::State& state) {
  bool wasQuiet = Debug::SetQuiet(true);
  constexpr int kFrames = 120;
  constexpr float kFrameStep = 1.0f / 60.0f;
  FrameBilling billing(kFrames);
  size_t mostDigs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      World world;
      ProjectSettings& settings = ProjectSettings::Current();
      settings.layerNames[kGroundLayer] = "Ground";
      settings.layerNames[kGroundBorderLayer] = "GroundBorder";
      settings.layerNames[kCatcherLayer] = "TouchCatcher";
      Scene& scene = world.CreateScene("Bench");
      MakeBlock(scene, {20, 10, 1}, true);
      GameObject* catcher = GameObject::Create("TouchCatcher");
      catcher->layer = kCatcherLayer;
      catcher->transform().SetPosition({0, 0, -0.5f + 0.005f});
      catcher->AddComponent<BoxCollider>()->SetSize({40, 20, 0.01f});
      GameObject* cameraObject = GameObject::Create("Camera");
      cameraObject->tag = "MainCamera";
      cameraObject->transform().SetPosition({0, 0, -12});
      Camera* camera = cameraObject->AddComponent<Camera>();
      GameObject::Create("VFX")->AddComponent<VFXManager>();
      auto* manager = GameObject::Create("Tap")->AddComponent<TapHallManager>();
      manager->mainCamera = camera;
      manager->pressableLayerMask = 1 << kGroundLayer;
      manager->mouseCatherLayerMask = 1 << kCatcherLayer;
      manager->startPressSize = 0.1f;
      manager->fullPressSize = 0.8f;
      manager->pressAnimationDuration = 0.3f;
      manager->maxEffectsPerTick = 10;
      for (int f = 0; f < 3; ++f) world.Frame(kFrameStep);  // starts and the first bake of every collider
      state.ResumeTiming();

      for (int f = 0; f < kFrames; ++f) {
        Vector3 finger(-3.0f + 3.0f * float(f) * kFrameStep, 0.2f, -0.5f);
        world.pointer.held = true;
        world.pointer.position = Vector2(camera->WorldToScreenPoint(finger));
        auto start = std::chrono::steady_clock::now();
        world.Frame(kFrameStep);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        billing.Add(f, ms);
        mostDigs = std::max(mostDigs, manager->groundDatas.size());
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  billing.Report(state);
  state.counters["most_digs"] = double(mostDigs);
  Debug::SetQuiet(wasQuiet);
}
BENCHMARK(BM_DraggedFinger_20x10)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
