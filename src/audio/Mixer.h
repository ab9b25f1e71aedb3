#pragma once
// Sums the effects that are playing into one mono stream. Voices point into a SoundBank, which
// must outlive the mixer. The mixer is not thread-aware: when a device pulls Render from its own
// thread, every other call is made under the device's lock (SoundSystem does this).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/SoundBank.h"

class Mixer {
 public:
  static constexpr size_t kMaxVoices = 16;

  explicit Mixer(const SoundBank& bank);

  // Starts `id` at `gain`, played `rate` times as fast (and as high). Refused (false) when the same
  // effect started less than its minimum gap ago, or when it is a loop already playing. With
  // every voice busy, the oldest one-shot makes room.
  bool Start(SoundId id, float gain = 1.0f, float rate = 1.0f);
  // Fades out every voice of `id` over a few milliseconds (no click).
  void Stop(SoundId id);
  // Silences everything at once.
  void StopAll();
  // Writes the next `frames` samples to `out`: the sum of the voices, kept within -1..1 by a soft
  // limiter; voices that ended are dropped.
  void Render(float* out, size_t frames);

  bool IsPlaying(SoundId id) const;
  size_t voiceCount() const { return _voices.size(); }
  // Samples rendered since the mixer was made: the clock the minimum gaps are measured on.
  uint64_t clock() const { return _clock; }

  // The shortest time between two starts of `id`, in seconds: a dig raises dust many times a
  // frame, but a listener should hear one crunch at a time.
  static float MinimumGap(SoundId id);

 private:
  struct Voice {
    const synth::PcmBuffer* buffer;  // not owned: the bank's
    SoundId id;
    double position = 0.0;  // in the buffer's samples
    float rate = 1.0f;
    float gain = 1.0f;
    int fadeLeft = -1;  // samples until silence once stopping; -1 while playing on
  };
  bool StealOldestOneShot();

  const SoundBank& _bank;
  std::vector<Voice> _voices;
  uint64_t _clock = 0;
  uint64_t _lastStart[kSoundCount];
  bool _everStarted[kSoundCount] = {};
};

// The limiter's curve: the identity up to 0.7, then bending smoothly towards ±1, never past it.
float SoftLimit(float x);
