/*
 * Names the effects and forwards play and stop requests to the installed sink through one
 * file-local pointer. With no sink, requests are dropped, not queued.
 */
#include "audio/Sound.h"

namespace {
sound::Sink* installed = nullptr;  // not owned
}  // namespace

std::string_view SoundName(SoundId id) {
  switch (id) {
    case SoundId::DigCrunch: return "DigCrunch";
    case SoundId::Pop: return "Pop";
    case SoundId::Splash: return "Splash";
    case SoundId::Blow: return "Blow";
    case SoundId::RescueChime: return "RescueChime";
    case SoundId::StarPing: return "StarPing";
    case SoundId::Helicopter: return "Helicopter";
    case SoundId::Boom: return "Boom";
  }
  // Reached only by a value outside the enum, as every enumerator returns above.
  return "?";
}

namespace sound {

void Play(SoundId id) {
  if (installed) installed->Play(id);
}

void Stop(SoundId id) {
  if (installed) installed->Stop(id);
}

void SetSink(Sink* sink) { installed = sink; }

Sink* CurrentSink() { return installed; }

}  // namespace sound
