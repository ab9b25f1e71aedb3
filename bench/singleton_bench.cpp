// Reading a manager's Instance, which digging, camera and character code do several times per
// frame: after the first lookup it should cost a liveness check, not a scene search.
#include <benchmark/benchmark.h>

#include "core/BehaviourSingleton.h"

class BenchManager : public BehaviourSingleton<BenchManager> {};

// Recorded instance, nested a few levels deep as managers often are, in a scene of `n` objects.
static void BM_InstanceRecorded(benchmark::State& state) {
  World world;
  world.CreateScene("Level");
  for (int i = 0; i < state.range(0); ++i) GameObject::Create("Filler")->AddComponent<Component>();
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid");
  mid->transform().SetParent(&root->transform());
  GameObject* leaf = GameObject::Create("Managers");
  leaf->transform().SetParent(&mid->transform());
  leaf->AddComponent<BenchManager>();
  for (auto _ : state) benchmark::DoNotOptimize(BenchManager::Instance());
}
BENCHMARK(BM_InstanceRecorded)->Arg(10)->Arg(1000);

// For comparison: the scene search that a read does while nothing is recorded.
static void BM_SceneSearch(benchmark::State& state) {
  World world;
  world.CreateScene("Level");
  for (int i = 0; i < state.range(0); ++i) GameObject::Create("Filler")->AddComponent<Component>();
  GameObject::Create("Managers")->AddComponent<BenchManager>();
  for (auto _ : state) benchmark::DoNotOptimize(World::Current().FindObjectOfType<BenchManager>());
}
BENCHMARK(BM_SceneSearch)->Arg(10)->Arg(1000);

BENCHMARK_MAIN();
