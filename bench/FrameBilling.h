#pragma once
// Frame costs over several replays of the same frames: each frame is billed its cheapest replay,
// so a pause of the machine is not billed to the game. Reports worst_frame_ms and mean_frame_ms
// over those cheapest costs, and worst_frame_any_ms, the raw worst of any replay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

class FrameBilling {
 public:
  explicit FrameBilling(int frames) : _cheapest(size_t(frames), 1e30) {}

  // One replay's cost of frame `frame`, in milliseconds.
  void Add(int frame, double ms) {
    _cheapest[size_t(frame)] = std::min(_cheapest[size_t(frame)], ms);
    _worstAny = std::max(_worstAny, ms);
  }

  // Writes the three counters.
  void Report(benchmark::State& state) const {
    double worst = 0, total = 0;
    for (double ms : _cheapest) {
      worst = std::max(worst, ms);
      total += ms;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / double(_cheapest.size());
    state.counters["worst_frame_any_ms"] = _worstAny;
  }

 private:
  std::vector<double> _cheapest;
  double _worstAny = 0;
};
