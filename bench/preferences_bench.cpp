// Preference costs on the real file: a durable write (one synced transaction) of the level
// counter and of the whole save record, and a read.
//   build/bin/preferences_bench
#include <benchmark/benchmark.h>

#include "TempStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Preferences.h"

namespace {

const std::string kDefaultRecord =
    R"({"Game":{"Level":{"Value":1},"Coins":{"Value":0},"LevelDisplay":{"Value":1},"TutorialShown":{"Value":false}},)"
    R"("Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},"TutorialData":{"Passed":{"Value":[]}}})";

void BM_SetInt(benchmark::State& state) {
  TempStore store;
  int level = 0;
  for (auto _ : state) Preferences::SetInt("LastComplitedLevel", ++level);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetStringSaveRecord(benchmark::State& state) {
  TempStore store;
  for (auto _ : state) Preferences::SetString("Data", kDefaultRecord);
}
BENCHMARK(BM_SetStringSaveRecord)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
  TempStore store;
  Preferences::SetString("Data", kDefaultRecord);
  for (auto _ : state) benchmark::DoNotOptimize(Preferences::GetString("Data"));
}
BENCHMARK(BM_GetString)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
