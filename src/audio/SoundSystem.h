#pragma once
// The sound of a window run: the synthesized bank, the mixer and the output device behind the
// sound::Play requests. It plays only while its switch (the saved sound setting, by default)
// is on; switched off it stops what plays at once, and a loop still wanted (the helicopter in
// flight) comes back when it is switched on again. A paused game rests its loops the same way. Without an output it accepts requests and
// plays nothing. Headless runs make none, so they never open a device.
#include <functional>
#include <memory>
#include <set>

#include "audio/Mixer.h"
#include "audio/Sound.h"
#include "audio/SoundBank.h"
#include "audio/Synth.h"

// Where the mixed samples go: a device that pulls SoundSystem::Render from its own thread.
// Lock and Unlock keep that thread out while the game changes the voices.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

class SoundSystem : public sound::Sink {
 public:
  // `switchOn` is asked at every request and every Update.
  explicit SoundSystem(std::function<bool()> switchOn = SavedSwitch());
  // Uninstalls itself when it is the installed sink.
  ~SoundSystem() override;
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // The switch that reads SoundEnabled of the saved settings.
  static std::function<bool()> SavedSwitch();

  // Takes the output the mixer plays to (null: stays silent).
  void Attach(std::unique_ptr<AudioOutput> output);
  bool hasOutput() const { return _output != nullptr; }
  // Makes this the sink sound::Play talks to.
  void Install() { sound::SetSink(this); }

  void Play(SoundId id) override;
  void Stop(SoundId id) override;
  // Once a frame: follows the switch (stopping everything when it went off, bringing wanted
  // loops back when it came on). While the game is paused the loops rest too; short one-shots
  // already under way play out.
  void Update(bool paused = false);
  // The device's pull: the next `frames` samples. Called with the output locked.
  void Render(float* out, size_t frames);

  const SoundBank& bank() const { return _bank; }
  // The mixer, for tests and the sound dump; lock the output before touching it while a device runs.
  Mixer& mixer() { return _mixer; }

 private:
  // The gain and rate a new voice of `id` gets: digs and blows vary a little so repeats do not
  // sound mechanical; star pings climb when they come in quick succession.
  void Voicing(SoundId id, float& gain, float& rate);
  // A voice of `id` with its voicing; the output must be locked.
  void StartVoice(SoundId id);
  void Locked(const std::function<void()>& change);

  std::function<bool()> _switchOn;
  bool _wasOn = true;
  bool _paused = false;
  SoundBank _bank;
  Mixer _mixer{_bank};
  std::unique_ptr<AudioOutput> _output;
  std::set<SoundId> _wantedLoops;
  synth::Noise _variation{7};
  int _pingStep = 0;
  uint64_t _lastPing = 0;
};
