/*
 * Mixes the playing voices into mono samples and decides which requests get a voice. Start appends
 * voices, Stop only marks them as fading, and Render plays them, drops the finished ones and
 * advances the clock. Start measures its gaps on that clock, so time stands still between two
 * Render calls.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kStopFade = synth::kSampleRate / 100;  // 10 ms
}  // namespace

float SoftLimit(float x) {
  const float a = std::fabs(x);
  if (a <= 0.7f) return x;
  // The curve joins the identity at 0.7 with slope 1, so there is no kink: 1.0 gives 0.7 + 0.3 *
  // tanh(1), about 0.93.
  const float bent = 0.7f + 0.3f * std::tanh((a - 0.7f) / 0.3f);
  return x < 0.0f ? -bent : bent;
}

Mixer::Mixer(const SoundBank& bank) : _bank(bank) {
  for (uint64_t& t : _lastStart) t = 0;
  _voices.reserve(kMaxVoices);
}

float Mixer::MinimumGap(SoundId id) {
  switch (id) {
    case SoundId::DigCrunch: return 0.09f;
    case SoundId::Pop: return 0.04f;
    case SoundId::Splash: return 0.15f;
    case SoundId::Blow: return 0.05f;
    case SoundId::RescueChime: return 0.2f;
    case SoundId::StarPing: return 0.05f;
    case SoundId::Helicopter: return 0.0f;
    case SoundId::Boom: return 0.1f;
  }
  return 0.0f;
}

bool Mixer::IsPlaying(SoundId id) const {
  // A fading voice does not count, so a loop can start again while its old voice dies away.
  return std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id && v.fadeLeft < 0; });
}

bool Mixer::StealOldestOneShot() {
  // Voices are kept in starting order, so the first one-shot is the oldest.
  auto it = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.buffer->loop; });
  if (it == _voices.end()) return false;
  _voices.erase(it);
  return true;
}

bool Mixer::Start(SoundId id, float gain, float rate) {
  const size_t i = static_cast<size_t>(id);
  const synth::PcmBuffer& buffer = _bank.Get(id);
  if (buffer.samples.empty() || rate <= 0.0f) return false;
  if (buffer.loop && IsPlaying(id)) return false;
  const uint64_t gap = synth::Samples(MinimumGap(id));
  // Without the flag, an effect's first start would be refused while the clock is still below its
  // gap.
  if (_everStarted[i] && _clock - _lastStart[i] < gap) return false;
  // Checked last, so a refused request never costs another voice its place.
  if (_voices.size() >= kMaxVoices && !StealOldestOneShot()) return false;
  _voices.push_back(Voice{&buffer, id, 0.0, rate, gain, -1});
  _lastStart[i] = _clock;
  _everStarted[i] = true;
  return true;
}

void Mixer::Stop(SoundId id) {
  for (Voice& v : _voices)
    if (v.id == id && v.fadeLeft < 0) v.fadeLeft = kStopFade;
}

void Mixer::StopAll() { _voices.clear(); }

void Mixer::Render(float* out, size_t frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : _voices) {
    const std::vector<float>& s = v.buffer->samples;
    const double length = static_cast<double>(s.size());
    for (size_t f = 0; f < frames; ++f) {
      if (v.position >= length) {
        if (!v.buffer->loop) break;
        // Subtracting keeps the fraction: in a loop of 100 samples, 100.5 becomes 0.5.
        v.position -= length;
      }
      // Linear interpolation between neighbours; a loop's last sample leads into its first.
      const size_t at = static_cast<size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(at));
      const size_t next = at + 1 < s.size() ? at + 1 : (v.buffer->loop ? 0 : at);
      float gain = v.gain;
      if (v.fadeLeft >= 0) {
        if (v.fadeLeft == 0) break;
        gain *= static_cast<float>(v.fadeLeft) / kStopFade;
        --v.fadeLeft;
      }
      out[f] += gain * (s[at] + (s[next] - s[at]) * frac);
      v.position += v.rate;
    }
  }
  for (size_t f = 0; f < frames; ++f) out[f] = SoftLimit(out[f]);
  _voices.erase(std::remove_if(_voices.begin(), _voices.end(),
                               [](const Voice& v) {
                                 return v.fadeLeft == 0 ||
                                        (!v.buffer->loop && v.position >= static_cast<double>(v.buffer->samples.size()));
                               }),
                _voices.end());
  _clock += frames;
}
