#pragma once
// Shared pieces of the sound tests: a sink that records what the game asked for (other folders'
// hook tests use it too), an output that stands in for a device, and readings of rendered samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/Mixer.h"
#include "audio/Sound.h"
#include "audio/SoundSystem.h"

namespace audio_test {

// Installed while it lives; remembers every Play and Stop in order.
class RecordingSink : public sound::Sink {
 public:
  struct Request {
    bool play;
    SoundId id;
    bool operator==(const Request&) const = default;
  };
  RecordingSink() : _previous(sound::CurrentSink()) { sound::SetSink(this); }
  ~RecordingSink() override { sound::SetSink(_previous); }
  void Play(SoundId id) override { requests.push_back({true, id}); }
  void Stop(SoundId id) override { requests.push_back({false, id}); }
  // The ids played, in order.
  std::vector<SoundId> Played() const {
    std::vector<SoundId> ids;
    for (const Request& r : requests)
      if (r.play) ids.push_back(r.id);
    return ids;
  }
  std::vector<Request> requests;

 private:
  sound::Sink* _previous;
};

// A device that pulls nothing by itself: tests render by hand. Counts its locks.
class FakeOutput : public AudioOutput {
 public:
  explicit FakeOutput(int* locks = nullptr) : _locks(locks) {}
  void Lock() override {
    if (_locks) ++*_locks;
  }
  void Unlock() override {}

 private:
  int* _locks;
};

// `seconds` of whatever `render` mixes.
template <class Renderer>
std::vector<float> RenderSeconds(Renderer& renderer, float seconds) {
  std::vector<float> out(synth::Samples(seconds));
  // In device-sized pieces, as SDL asks.
  for (size_t at = 0; at < out.size(); at += 1024) renderer.Render(out.data() + at, std::min<size_t>(1024, out.size() - at));
  return out;
}

inline float Rms(const std::vector<float>& s, size_t from = 0, size_t to = static_cast<size_t>(-1)) {
  to = std::min(to, s.size());
  if (to <= from) return 0.0f;
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

inline float PeakOf(const std::vector<float>& s) {
  float p = 0.0f;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

inline const SoundId kEverySound[] = {SoundId::DigCrunch, SoundId::Pop,       SoundId::Splash,     SoundId::Blow,
                                      SoundId::RescueChime, SoundId::StarPing, SoundId::Helicopter, SoundId::Boom};

}  // namespace audio_test
