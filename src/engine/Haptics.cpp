/*
 * Funnels the three patterns through Play, which works on state kept per World. A pattern passes
 * the switch, is counted and perhaps logged, and then goes to the device if there is one. Success
 * and failure also set a time before which light taps are withheld.
 */
#include "engine/Haptics.h"

#include <numeric>

#include "engine/Log.h"
#include "engine/World.h"

namespace {
// One World's switch, counts and device: a new World starts switched on, with nothing played
// and no device.
struct HapticsState {
  bool enabled = true;
  bool verbose = false;
  // Indexed by the value of Pattern, so a further pattern needs a larger array and a change in
  // ResetCounts.
  int counts[3] = {0, 0, 0};
  std::unique_ptr<Haptics::Device> device;  // owned; null headless
  double endPatternUntil = -1.0;            // unscaled seconds the success or failure pattern plays to
};
HapticsState& HapticsOfWorld() { return WorldContext<HapticsState>(); }

void Play(Haptics::Pattern pattern, const char* name) {
  HapticsState& s = HapticsOfWorld();
  if (!s.enabled) return;
  ++s.counts[static_cast<int>(pattern)];
  if (s.verbose) Debug::Log(std::string("Haptics: ") + name);
  if (!s.device) return;
  const double now = World::Current().time.unscaledTime;
  if (pattern == Haptics::Pattern::Light) {
    // After a success at 10.0 s (40 + 70 + 40 = 150 ms) the end is 10.15: a tap at 10.1 stops
    // here, one at 10.2 is sent.
    if (now < s.endPatternUntil) return;
  } else {
    // Overwrites any earlier end, since the new pattern replaces the one playing.
    s.endPatternUntil = now + Haptics::WaveformLength(pattern) / 1000.0;
  }
  s.device->Vibrate(pattern, Haptics::Waveform(pattern));
}
}  // namespace

namespace Haptics {

const std::vector<int>& Waveform(Pattern pattern) {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<int> light{12}, success{40, 70, 40}, failure{60, 90, 260};
  switch (pattern) {
    case Pattern::Light:
      return light;
    case Pattern::Success:
      return success;
    case Pattern::Failure:
      return failure;
  }
  return light;
}

int WaveformLength(Pattern pattern) {
  const std::vector<int>& w = Waveform(pattern);
  return std::accumulate(w.begin(), w.end(), 0);
}

void SetDevice(std::unique_ptr<Device> device) { HapticsOfWorld().device = std::move(device); }
Device* CurrentDevice() { return HapticsOfWorld().device.get(); }
// Affects later patterns only; one already handed to the device is not stopped here.
void SetEnabled(bool enabled) { HapticsOfWorld().enabled = enabled; }
bool IsEnabled() { return HapticsOfWorld().enabled; }
void Light() { Play(Pattern::Light, "light"); }
void Success() { Play(Pattern::Success, "success"); }
void Failure() { Play(Pattern::Failure, "failure"); }
int PlayedCount(Pattern pattern) { return HapticsOfWorld().counts[static_cast<int>(pattern)]; }
void ResetCounts() { HapticsOfWorld().counts[0] = HapticsOfWorld().counts[1] = HapticsOfWorld().counts[2] = 0; }
void SetVerbose(bool verbose) { HapticsOfWorld().verbose = verbose; }

}  // namespace Haptics
