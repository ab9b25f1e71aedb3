#pragma once
// Haptic feedback: an on/off switch and three patterns, held by the current World. A pattern is
// counted while haptics are on (and written to the log at information level when verbose), and
// handed to the World's device when it has one: the window run installs the platform's (the
// browser's vibration, a native rumble), headless runs have none and stay silent. A muted pattern
// leaves no trace and reaches no device.
#include <memory>
#include <vector>

namespace Haptics {

enum class Pattern { Light, Success, Failure };

// What a pattern asks of a device: vibrate and pause times in milliseconds, alternating, the
// first a vibration. The light tap is one short pulse; success two quick ones; failure a long
// buzz after a short one.
const std::vector<int>& Waveform(Pattern pattern);
// The whole pattern's length in milliseconds, pauses included.
int WaveformLength(Pattern pattern);

// What plays the patterns. Each call plays one, replacing whatever is still playing.
class Device {
 public:
  virtual ~Device() = default;
  virtual void Vibrate(Pattern pattern, const std::vector<int>& waveform) = 0;
};

// Installs the current World's device (owned by the World's haptics from then on); null removes it.
void SetDevice(std::unique_ptr<Device> device);
// The current World's device, or null when patterns go nowhere.
Device* CurrentDevice();

// The global switch (the saved vibration setting drives it); on by default.
void SetEnabled(bool enabled);
bool IsEnabled();

// A short light tap (digging), and the end-of-level patterns. A light tap while the success or
// failure pattern still plays is counted but not sent: it would cut that pattern short.
void Light();
void Success();
void Failure();

// How many patterns of each kind played since the last reset; for tests and the debug panel.
int PlayedCount(Pattern pattern);
void ResetCounts();
// Writes one log line per played pattern; off by default, a held finger taps every frame.
void SetVerbose(bool verbose);

}  // namespace Haptics
