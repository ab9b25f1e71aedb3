#include "audio/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "save/SaveLoadSystem.h"

// The switch is first read at the first request or Update: the saved record may not exist yet.
SoundSystem::SoundSystem(std::function<bool()> switchOn) : _switchOn(std::move(switchOn)) {}

SoundSystem::~SoundSystem() {
  if (sound::CurrentSink() == this) sound::SetSink(nullptr);
  // The device stops pulling before the mixer goes.
  _output.reset();
}

std::function<bool()> SoundSystem::SavedSwitch() {
  return [] { return SLS::Data().Settings.SoundEnabled.Value(); };
}

void SoundSystem::Attach(std::unique_ptr<AudioOutput> output) { _output = std::move(output); }

void SoundSystem::Locked(const std::function<void()>& change) {
  if (!_output) return;
  _output->Lock();
  change();
  _output->Unlock();
}

void SoundSystem::Voicing(SoundId id, float& gain, float& rate) {
  gain = 1.0f;
  rate = 1.0f;
  switch (id) {
    case SoundId::DigCrunch:
      gain = 0.6f;
      rate = _variation.Range(0.88f, 1.12f);
      break;
    case SoundId::Blow: rate = _variation.Range(0.9f, 1.15f); break;
    case SoundId::StarPing: {
      // A major third up per star within a second and a half of the last one.
      const uint64_t now = _mixer.clock();
      _pingStep = (_pingStep > 0 && now - _lastPing < synth::Samples(1.5f)) ? _pingStep + 1 : 1;
      _lastPing = now;
      rate = std::pow(1.26f, static_cast<float>(std::min(_pingStep, 4) - 1));
      break;
    }
    case SoundId::Helicopter: gain = 0.7f; break;
    default: break;
  }
}

void SoundSystem::Play(SoundId id) {
  const bool loop = _bank.Get(id).loop;
  if (loop) _wantedLoops.insert(id);
  if (!_output || !(_switchOn ? _switchOn() : true) || (loop && _paused)) return;
  Locked([&] { StartVoice(id); });
}

void SoundSystem::Stop(SoundId id) {
  _wantedLoops.erase(id);
  Locked([&] { _mixer.Stop(id); });
}

void SoundSystem::StartVoice(SoundId id) {
  float gain = 1.0f, rate = 1.0f;
  Voicing(id, gain, rate);
  _mixer.Start(id, gain, rate);
}

void SoundSystem::Update(bool paused) {
  const bool on = _switchOn ? _switchOn() : true;
  const bool loopsWere = _wasOn && !_paused;
  const bool switchedOff = _wasOn && !on;
  _wasOn = on;
  _paused = paused;
  const bool loopsNow = on && !paused;
  if (!switchedOff && loopsWere == loopsNow) return;  // most frames: no lock taken
  Locked([&] {
    if (switchedOff) _mixer.StopAll();
    if (loopsWere == loopsNow) return;
    for (SoundId id : _wantedLoops) {
      if (loopsNow)
        StartVoice(id);
      else
        _mixer.Stop(id);
    }
  });
}

void SoundSystem::Render(float* out, size_t frames) { _mixer.Render(out, frames); }
