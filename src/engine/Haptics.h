#pragma once
// Haptic feedback: an on/off switch and three patterns, held by the current World. There is no
// device behind it yet, so a pattern is counted (and written to the log at information level when
// verbose) while haptics are on; a muted pattern leaves no trace.
namespace Haptics {

enum class Pattern { Light, Success, Failure };

// The global switch (the saved vibration setting drives it); on by default.
void SetEnabled(bool enabled);
bool IsEnabled();

// A short light tap (digging), and the end-of-level patterns.
void Light();
void Success();
void Failure();

// How many patterns of each kind played since the last reset; for tests and the debug panel.
int PlayedCount(Pattern pattern);
void ResetCounts();
// Writes one log line per played pattern; off by default, a held finger taps every frame.
void SetVerbose(bool verbose);

}  // namespace Haptics
