// Sound costs twice: once at start-up, when every effect is synthesized before the first frame,
// and all the time on SDL's audio thread, which must mix a 1024-sample block (23 ms of sound)
// well within those 23 ms or the sound stutters.
#include <benchmark/benchmark.h>

#include "audio/Mixer.h"
#include "audio/SoundBank.h"

// The whole bank: what a window run adds to its start-up.
static void BM_SynthesizeEveryEffect(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank;
    benchmark::DoNotOptimize(bank.Get(SoundId::Boom).samples.data());
  }
}
BENCHMARK(BM_SynthesizeEveryEffect)->Unit(benchmark::kMillisecond);

// One device block with `range(0)` voices playing (16 is the mixer's limit), pitched so every
// voice interpolates.
static void BM_MixOneDeviceBlock(benchmark::State& state) {
  SoundBank bank;
  Mixer mixer(bank);
  std::vector<float> block(1024);
  std::vector<float> gap(synth::Samples(0.2f));  // past every effect's minimum gap
  auto refill = [&] {
    mixer.StopAll();
    mixer.Start(SoundId::Helicopter);
    // Slowed down fifty times, so they are still playing however long the benchmark runs.
    const SoundId oneShots[] = {SoundId::DigCrunch, SoundId::Pop,         SoundId::Splash,
                                SoundId::Blow,      SoundId::RescueChime, SoundId::StarPing, SoundId::Boom};
    for (int64_t v = 1; v < state.range(0); ++v) {
      mixer.Render(gap.data(), gap.size());
      mixer.Start(oneShots[v % 7], 0.3f, 0.02f);
    }
  };
  refill();
  for (auto _ : state) {
    if (mixer.voiceCount() < static_cast<size_t>(state.range(0))) {
      state.PauseTiming();
      refill();
      state.ResumeTiming();
    }
    mixer.Render(block.data(), block.size());
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["voices"] = static_cast<double>(mixer.voiceCount());
}
BENCHMARK(BM_MixOneDeviceBlock)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
