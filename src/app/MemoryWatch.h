#pragma once
// Resident memory over a long run, to show it stays flat once the level is warm: a figure after
// the warm-up frames, the peak sampled after them, and the figure at the end.
#include <nlohmann/json.hpp>

class MemoryWatch {
 public:
  static constexpr long kWarmUpFrames = 1000;
  static constexpr long kSampleEvery = 60;

  // Resident memory of this process in KiB (0 where the system does not tell).
  static long ResidentKiB();
  // Called after every frame with the number of frames run.
  void AfterFrame(long frames);
  // {"afterWarmUpKiB", "peakKiB", "endKiB"}; the first two are 0 for a run shorter than the
  // warm-up.
  nlohmann::ordered_json Figures() const;

 private:
  long _afterWarmUp = 0;
  long _peak = 0;
};
