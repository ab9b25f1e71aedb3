// The dust of digging: one request copies a particle prefab, and a held finger asks for up to
// maxEffectsPerTick of them every frame (8 in level 1), each living most of a second. So what
// matters is the cost of one copy and of a frame with a few hundred live ones.
#include <benchmark/benchmark.h>

#include "effects/Registration.h"
#include "effects/VFXManager.h"
#include "engine/Prefabs.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/render/Registration.h"
#include "game/GameC.h"

namespace {
// A scene with the game's theme controller and a manager holding level 1's dust.
void MakeScene(World& world) {
  RegisterEffectsComponents();
  RegisterRenderComponents();
  std::string error;
  ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", ProjectSettings::Current(), error);
  world.SetActiveScene(&world.CreateScene("Level"));
  GameObject::Create("GameC")->AddComponent<GameC>();
  auto* vfx = GameObject::Create("VFXManager")->AddComponent<VFXManager>();
  vfx->groundCommonVFXTemplate = PrefabLibrary::Load("vfx/GroundDustCommon");
}
}  // namespace

// One dust request: the theme read, the copy built from the prefab and placed under the pool.
static void BM_GroundDustRequest(benchmark::State& state) {
  World world;
  MakeScene(world);
  int live = 0;
  for (auto _ : state) {
    VFXManager::OnGroundDestroy({0, 0, -1});
    if (++live == 1000) {
      state.PauseTiming();
      world.DestroyImmediate(VFXManager::Instance()->VFXPool().gameObject());
      live = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_GroundDustRequest);

// A frame of a held finger: 8 new copies, and the copies of the frames before playing on.
static void BM_FrameOfDigDust(benchmark::State& state) {
  World world;
  MakeScene(world);
  for (int i = 0; i < 120; ++i) {  // reach the steady number of live copies
    for (int k = 0; k < 8; ++k) VFXManager::OnGroundDestroy({k * 0.1f, 0, -1});
    world.Frame(1.0f / 60.0f);
  }
  for (auto _ : state) {
    for (int k = 0; k < 8; ++k) VFXManager::OnGroundDestroy({k * 0.1f, 0, -1});
    world.Frame(1.0f / 60.0f);
  }
  state.counters["liveCopies"] = VFXManager::Instance()->VFXPool().childCount();
}
BENCHMARK(BM_FrameOfDigDust);

BENCHMARK_MAIN();
