/*
 * Samples the process's resident memory by frame count and keeps the warm-up figure and the
 * highest sample for the closing report.
 */
#include "app/MemoryWatch.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

long MemoryWatch::ResidentKiB() {
  // /proc/self/statm: total and resident size, in pages.
  std::ifstream statm("/proc/self/statm");
  long total = 0, resident = 0;
  if (!(statm >> total >> resident)) return 0;
  // Pages become KiB: with 4096-byte pages, 500 pages give 500 * 4 = 2000.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void MemoryWatch::AfterFrame(long frames) {
  // Samples fall on frames 1000, 1060, 1120 and so on.
  if (frames < kWarmUpFrames || (frames - kWarmUpFrames) % kSampleEvery != 0) return;
  long now = ResidentKiB();
  if (frames == kWarmUpFrames) _afterWarmUp = now;
  _peak = std::max(_peak, now);
}

nlohmann::ordered_json MemoryWatch::Figures() const {
  nlohmann::ordered_json j;
  j["afterWarmUpKiB"] = _afterWarmUp;
  j["peakKiB"] = _peak;
  j["endKiB"] = ResidentKiB();
  return j;
}
