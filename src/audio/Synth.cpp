/*
 * Builds sound by adding voices into a buffer the caller owns. AddTone and AddNoise turn seconds
 * into sample indices through Samples and Place, then add gain times envelope level times
 * oscillator or filtered noise to what is already there, so voices may overlap. Sums are not
 * clamped, so a mix can pass 1 until Normalize rescales it. The filters carry their history from
 * one Step to the next, so each signal needs its own filter object.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace synth {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
}  // namespace

float WaveAt(Wave wave, float phase) {
  // Wraps any phase into one period, negative ones too: -0.25 becomes 0.75.
  phase -= std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f;
    case Wave::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
  }
  return 0.0f;
}

float Envelope::LevelAt(float t, float length) const {
  if (t < 0.0f || t >= length) return 0.0f;
  float level;
  // With attack 0 this test fails for every t that gets here, so the division never sees a zero.
  if (t < attack)
    level = t / attack;
  else if (ring > 0.0f)
    level = std::exp(-6.9f * (t - attack) / ring);  // e^-6.9 is 1/1000
  else if (t < attack + decay)
    level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
  else
    level = sustain;
  // Release scales whatever level was reached: with release 0.2 and 0.1 s left, the level is
  // halved.
  const float left = length - t;
  if (release > 0.0f && left < release) level *= left / release;
  return level;
}

float Noise::Next() {
  // These shifts never turn a nonzero state into zero, where the generator would stick.
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

float Noise::Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

OnePoleLowPass::OnePoleLowPass(float cutoff) { SetCutoff(cutoff); }

void OnePoleLowPass::SetCutoff(float cutoff) {
  // The floor of 1 Hz keeps the step fraction above zero; at zero the output would never move. A
  // cutoff of 1000 Hz gives about 0.13.
  _a = 1.0f - std::exp(-kTwoPi * std::max(cutoff, 1.0f) / kSampleRate);
}

float OnePoleLowPass::Step(float x) {
  _y += _a * (x - _y);
  return _y;
}

BandPass::BandPass(float centre, float q) { Set(centre, q); }

void BandPass::Set(float centre, float q) {
  // The constant-peak band-pass of the audio-EQ cookbook.
  const float w = kTwoPi * std::clamp(centre, 10.0f, kSampleRate * 0.45f) / kSampleRate;
  const float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
  const float a0 = 1.0f + alpha;
  _b0 = alpha / a0;
  _b2 = -alpha / a0;
  _a1 = -2.0f * std::cos(w) / a0;
  _a2 = (1.0f - alpha) / a0;
}

float BandPass::Step(float x) {
  // Computed before the history shifts, since it needs the samples from one and two steps back.
  const float y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
  _x2 = _x1;
  _x1 = x;
  _y2 = _y1;
  _y1 = y;
  return y;
}

size_t Samples(float seconds) { return seconds > 0.0f ? static_cast<size_t>(seconds * kSampleRate + 0.5f) : 0; }

namespace {
// The range of `out` a sound at `at` lasting `seconds` covers, grown to fit.
size_t Place(std::vector<float>& out, float at, float seconds, size_t& count) {
  const size_t start = Samples(at);
  count = Samples(seconds);
  // Only ever grows, filling with silence, so earlier voices survive.
  if (out.size() < start + count) out.resize(start + count, 0.0f);
  return start;
}
}  // namespace

void AddTone(std::vector<float>& out, float at, float seconds, Wave wave, float fromHz, float toHz,
             const Envelope& env, float gain) {
  assert(fromHz > 0.0f && toHz > 0.0f);
  size_t count = 0;
  const size_t start = Place(out, at, seconds, count);
  const float ratio = std::log(toHz / fromHz);
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // Equal times give equal pitch ratios: 220 to 880 Hz passes 440 halfway.
    const float hz = fromHz * std::exp(ratio * t / seconds);
    out[start + i] += gain * env.LevelAt(t, seconds) * WaveAt(wave, static_cast<float>(phase));
    // Phase is summed step by step because the frequency changes; hz times t would give the wrong
    // pitch during a sweep.
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
  }
}

void AddNoise(std::vector<float>& out, float at, float seconds, float cutoff, const Envelope& env, float gain,
              uint32_t seed) {
  size_t count = 0;
  const size_t start = Place(out, at, seconds, count);
  Noise noise(seed);
  OnePoleLowPass low(cutoff);
  // Two poles fall off fast enough that a low cut-off really sounds dull.
  OnePoleLowPass low2(cutoff);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    out[start + i] += gain * env.LevelAt(t, seconds) * low2.Step(low.Step(noise.Next()));
  }
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Normalize(std::vector<float>& samples, float peak) {
  const float now = Peak(samples);
  if (now <= 0.0f) return;
  const float scale = peak / now;
  for (float& s : samples) s *= scale;
}

void CrossfadeLoop(std::vector<float>& samples, float seconds) {
  // At most half the buffer, so the head being written never overlaps the tail being read.
  const size_t fade = std::min(Samples(seconds), samples.size() / 2);
  if (fade == 0) return;
  const size_t keep = samples.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    // Equal-power: the sum of two uncorrelated halves keeps its loudness through the seam.
    const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
    const float in = std::sin(0.5f * kPi * x);
    const float out = std::cos(0.5f * kPi * x);
    // With 10 samples and a fade of 3, old samples 7 to 9 blend into 0 to 2 and 7 remain. Sample 6
    // then wraps to a value close to old sample 7.
    samples[i] = samples[i] * in + samples[keep + i] * out;
  }
  samples.resize(keep);
}

}  // namespace synth
