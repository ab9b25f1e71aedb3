// Digging costs: one press with its mesh emission, the worst frame of a held and dragged
// finger (digs, emission, dust thinning and the colliders' re-baking in the physics steps),
// a press that changes nothing, and building a block's grid.
//   build/bin/dig_bench
#include <benchmark/benchmark.h>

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
constexpr int kCatcherLayer = 13;

// A block at the origin whose face lies at z = -0.5, with its renderers and colliders.
Ground* MakeBlock(Scene& scene, Vector3 scale, bool withColliders) {
  auto object = GameObject::CreateDetached("Ground");
  object->layer = kGroundLayer;
  object->transform().SetLocalScale(scale);
  auto* ground = object->AddComponent<Ground>();
  ground->faceMeshFilter = object->AddComponent<MeshFilter>();
  auto border = GameObject::CreateDetached("Border");
  border->layer = kGroundLayer;
  ground->borderMeshFilter = border->AddComponent<MeshFilter>();
  if (withColliders) {
    ground->faceMeshCollider = object->AddComponent<MeshCollider>();
    ground->borderMeshCollider = border->AddComponent<MeshCollider>();
  }
  object->AddChild(std::move(border));
  return scene.AddRoot(std::move(object))->GetComponent<Ground>();
}

// One press of radius 0.6 with its emission, at spots spread over a 7 x 3.5 block so every
// press carves fresh ground; the block is rebuilt (untimed) when the spots run out.
void BM_PressWithEmission_7x3_5(benchmark::State& state) {
  World world;
  Scene& scene = world.CreateScene("Bench");
  Ground* ground = MakeBlock(scene, {7, 3.5f, 1}, false);
  std::vector<Vector3> spots;
  for (float x = -2.9f; x <= 2.9f; x += 1.3f)
    for (float y = -1.1f; y <= 1.1f; y += 1.1f) spots.emplace_back(x, y, -0.5f);
  size_t next = 0;
  std::vector<Vector3> removed;
  for (auto _ : state) {
    if (next == spots.size()) {
      state.PauseTiming();
      ground->Initialize();
      next = 0;
      state.ResumeTiming();
    }
    removed.clear();
    ground->PressNow(spots[next++], 0.6f, &removed);
    benchmark::DoNotOptimize(removed.data());
  }
}
BENCHMARK(BM_PressWithEmission_7x3_5)->Unit(benchmark::kMicrosecond);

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
// each frame is a whole engine frame: physics steps (re-baking the changed colliders), the dig
// controller's presses and emissions, and the dust requests.
void BM_DraggedFinger_20x10(benchmark::State& state) {
  bool wasQuiet = Debug::SetQuiet(true);
  ProjectSettings& settings = ProjectSettings::Current();
  settings.layerNames[kGroundLayer] = "Ground";
  settings.layerNames[kCatcherLayer] = "TouchCatcher";
  constexpr int kFrames = 120;
  constexpr float kFrameStep = 1.0f / 60.0f;
  double worst = 0, total = 0;
  int frames = 0;
  size_t mostDigs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      World world;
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
      world.Frame(kFrameStep);  // starts, first bake
      state.ResumeTiming();

      for (int f = 0; f < kFrames; ++f) {
        Vector3 finger(-3.0f + 3.0f * float(f) * kFrameStep, 0.2f, -0.5f);
        world.pointer.held = true;
        world.pointer.position = Vector2(camera->WorldToScreenPoint(finger));
        auto start = std::chrono::steady_clock::now();
        world.Frame(kFrameStep);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
        mostDigs = std::max(mostDigs, manager->groundDatas.size());
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["mean_frame_ms"] = frames ? total / frames : 0.0;
  state.counters["most_digs"] = double(mostDigs);
  Debug::SetQuiet(wasQuiet);
}
BENCHMARK(BM_DraggedFinger_20x10)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
