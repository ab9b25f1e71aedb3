#pragma once
// The game's sound effects, asked for by id from anywhere (fire and forget, like the visual
// effects). Requests go to the one installed sink, the sound system of a window run; with none
// (headless runs, tests that install nothing) they do nothing. Whether sound is switched off
// in the settings is the sink's business, so callers never check it.
#include <cstddef>
#include <string_view>

enum class SoundId {
  DigCrunch,    // ground giving way under the finger; a box or a wall breaking
  Pop,          // a pickup collected
  Splash,       // something falling into water
  Blow,         // a fight hit landing
  RescueChime,  // a trapped character freed
  StarPing,     // one star of the win screen popping in
  Helicopter,   // the rotor, looping until stopped
  Boom,         // a bomb going off
};
inline constexpr size_t kSoundCount = static_cast<size_t>(SoundId::Boom) + 1;

// The id's name as the dump files and the log use it ("DigCrunch").
std::string_view SoundName(SoundId id);

namespace sound {

// Who plays the requests: the sound system, or a fake in tests.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Play(SoundId id) = 0;
  virtual void Stop(SoundId id) = 0;
};

// Plays `id` once, or starts it looping if it is a loop (the helicopter).
void Play(SoundId id);
// Ends a loop started by Play; nothing when it is not playing.
void Stop(SoundId id);
// Installs the sink requests go to (null: none); the caller keeps ownership and uninstalls it
// before it dies.
void SetSink(Sink* sink);
// The installed sink, or null.
Sink* CurrentSink();

}  // namespace sound
