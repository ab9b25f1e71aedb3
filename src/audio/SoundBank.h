#pragma once
// Every sound effect of the game, synthesized once from its recipe (SoundBank.cpp). Each buffer
// peaks below full scale, so a few of them mixed together still leave the mixer headroom.
#include <array>

#include "audio/Sound.h"
#include "audio/Synth.h"

class SoundBank {
 public:
  // Synthesizes every effect (a few milliseconds of work in all).
  SoundBank();
  // The samples of `id`.
  const synth::PcmBuffer& Get(SoundId id) const { return _buffers[static_cast<size_t>(id)]; }

  // The recipe of one effect, on its own (the bank calls these).
  static synth::PcmBuffer Make(SoundId id);

 private:
  std::array<synth::PcmBuffer, kSoundCount> _buffers;
};
