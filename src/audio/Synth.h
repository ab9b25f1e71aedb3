#pragma once
// The building blocks our sound effects are made of: oscillators, seeded noise, envelopes and
// filters, all writing mono float samples in -1..1 at one sample rate. Every effect is built from
// these at start-up (SoundBank), so the game ships no recorded sound at all. Noise is seeded, so
// the same recipe always gives the same samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

// A finished effect: samples at kSampleRate, and whether it repeats until stopped.
struct PcmBuffer {
  std::vector<float> samples;
  bool loop = false;
  float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

enum class Wave { Sine, Square, Saw, Triangle };

// One period of `wave` at phase 0..1, in -1..1.
float WaveAt(Wave wave, float phase);

// Attack to full level, decay to `sustain`, held, then released to zero over the last `release`
// seconds of a sound `length` seconds long. With `ring` set, the decay is instead exponential,
// down to 1/1000 (-60 dB) `ring` seconds after the attack, as a struck bell or string fades.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.0f;
  float release = 0.0f;
  float ring = 0.0f;
  // Level 0..1 at `t` seconds into a sound `length` seconds long.
  float LevelAt(float t, float length) const;
  // A fast attack and a ringing fall.
  static Envelope Ringing(float attack, float ring) { return Envelope{attack, 0.0f, 0.0f, 0.0f, ring}; }
  // A fast attack and a straight fall to zero over `decay`.
  static Envelope Hit(float attack, float decay) { return Envelope{attack, decay, 0.0f, 0.0f, 0.0f}; }
};

// Seeded white noise in -1..1 (xorshift32; 0 is replaced by a fixed seed).
class Noise {
 public:
  explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
  float Next();
  // Uniform in [lo, hi).
  float Range(float lo, float hi);

 private:
  uint32_t _state;
};

// Filters run over a buffer in place; cut-off frequencies are in Hz.
class OnePoleLowPass {
 public:
  explicit OnePoleLowPass(float cutoff);
  void SetCutoff(float cutoff);
  float Step(float x);

 private:
  float _a = 0.0f;
  float _y = 0.0f;
};

// A resonant band-pass (a two-pole biquad); `q` widens it below 1 and narrows it above.
class BandPass {
 public:
  BandPass(float centre, float q);
  void Set(float centre, float q);
  float Step(float x);

 private:
  float _b0 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// A sample count for `seconds` (never negative).
size_t Samples(float seconds);

// Adds `gain` × a tone sweeping exponentially from `fromHz` to `toHz` over `seconds`, shaped by
// `env`, starting `at` seconds into `out` (which grows to fit).
void AddTone(std::vector<float>& out, float at, float seconds, Wave wave, float fromHz, float toHz,
             const Envelope& env, float gain);
// Adds `gain` × noise low-passed at `cutoff`, shaped by `env`, as AddTone places it.
void AddNoise(std::vector<float>& out, float at, float seconds, float cutoff, const Envelope& env, float gain,
              uint32_t seed);
// Scales `samples` so their largest magnitude is `peak` (silence stays silence).
void Normalize(std::vector<float>& samples, float peak);
// Fades the last `seconds` of `samples` into their beginning and drops them: a loop without
// a click where it wraps.
void CrossfadeLoop(std::vector<float>& samples, float seconds);
// The largest magnitude in `samples`.
float Peak(const std::vector<float>& samples);

}  // namespace synth
