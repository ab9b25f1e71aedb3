#include "audio/SoundBank.h"

#include <cmath>

using namespace synth;

namespace {

// Dry soil breaking: a dull thud under a spray of short gritty grains, a little less each time.
PcmBuffer DigCrunch() {
  PcmBuffer b;
  AddTone(b.samples, 0.0f, 0.09f, Wave::Sine, 170.0f, 60.0f, Envelope::Hit(0.002f, 0.085f), 0.45f);
  Noise pick(11);
  float at = 0.0f;
  for (int grain = 0; grain < 9; ++grain) {
    const float length = pick.Range(0.012f, 0.03f);
    const float gain = 2.2f * (1.0f - grain / 11.0f);
    AddNoise(b.samples, at, length, pick.Range(1400.0f, 3600.0f), Envelope::Hit(0.001f, length), gain, 100 + grain);
    at += pick.Range(0.01f, 0.024f);
  }
  Normalize(b.samples, 0.7f);
  return b;
}

// A cork-like pop: a quick upward sweep with a brighter edge.
PcmBuffer Pop() {
  PcmBuffer b;
  AddTone(b.samples, 0.0f, 0.12f, Wave::Sine, 320.0f, 1150.0f, Envelope::Ringing(0.002f, 0.1f), 1.0f);
  AddTone(b.samples, 0.0f, 0.05f, Wave::Triangle, 700.0f, 2400.0f, Envelope::Hit(0.001f, 0.05f), 0.25f);
  Normalize(b.samples, 0.7f);
  return b;
}

// Water thrown up: noise through a band-pass gliding down from hiss to a wash, then droplets.
PcmBuffer Splash() {
  PcmBuffer b;
  const float length = 0.75f;
  b.samples.resize(Samples(length), 0.0f);
  Noise noise(21);
  BandPass band(3000.0f, 0.7f);
  const Envelope body{0.012f, 0.0f, 0.0f, 0.0f, 0.6f};
  for (size_t i = 0; i < b.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    if (i % 32 == 0) band.Set(3000.0f * std::exp(-2.2f * t / length), 0.7f);
    b.samples[i] = body.LevelAt(t, length) * band.Step(noise.Next());
  }
  Noise drops(22);
  for (int d = 0; d < 6; ++d) {
    const float hz = drops.Range(800.0f, 1700.0f);
    AddTone(b.samples, drops.Range(0.08f, 0.5f), 0.05f, Wave::Sine, hz, hz * 1.7f, Envelope::Ringing(0.002f, 0.04f),
            0.12f);
  }
  Normalize(b.samples, 0.75f);
  return b;
}

// A punch landing: a falling low thump and a short slap of noise.
PcmBuffer Blow() {
  PcmBuffer b;
  AddTone(b.samples, 0.0f, 0.16f, Wave::Sine, 150.0f, 45.0f, Envelope::Hit(0.002f, 0.15f), 1.0f);
  AddNoise(b.samples, 0.0f, 0.06f, 1100.0f, Envelope::Hit(0.001f, 0.06f), 3.0f, 31);
  Normalize(b.samples, 0.85f);
  return b;
}

// Freedom: a rising major arpeggio of bell tones.
PcmBuffer RescueChime() {
  PcmBuffer b;
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};  // C6 E6 G6 C7
  float at = 0.0f;
  for (float hz : notes) {
    AddTone(b.samples, at, 0.6f, Wave::Sine, hz, hz, Envelope::Ringing(0.003f, 0.55f), 1.0f);
    AddTone(b.samples, at, 0.3f, Wave::Sine, hz * 2.0f, hz * 2.0f, Envelope::Ringing(0.002f, 0.25f), 0.2f);
    at += 0.09f;
  }
  Normalize(b.samples, 0.6f);
  return b;
}

// A bright glassy ping; slightly detuned partials make it shimmer.
PcmBuffer StarPing() {
  PcmBuffer b;
  AddTone(b.samples, 0.0f, 0.45f, Wave::Sine, 1760.0f, 1760.0f, Envelope::Ringing(0.002f, 0.42f), 1.0f);
  AddTone(b.samples, 0.0f, 0.25f, Wave::Sine, 3535.0f, 3535.0f, Envelope::Ringing(0.001f, 0.22f), 0.3f);
  AddTone(b.samples, 0.0f, 0.15f, Wave::Triangle, 880.0f, 880.0f, Envelope::Ringing(0.001f, 0.12f), 0.2f);
  Normalize(b.samples, 0.6f);
  return b;
}

// The rotor: dull noise chopped at the blades' rate over a low engine hum. The beat and the hum
// fit the loop a whole number of times, and the seam is cross-faded.
PcmBuffer Helicopter() {
  PcmBuffer b;
  b.loop = true;
  const float loop = 0.6f;
  const float fade = 0.05f;
  const float blades = 10.0f;  // beats a second: six in the loop
  const float hum = 55.0f;     // 33 periods in the loop
  b.samples.resize(Samples(loop + fade), 0.0f);
  Noise noise(41);
  OnePoleLowPass low(650.0f);
  OnePoleLowPass low2(650.0f);
  for (size_t i = 0; i < b.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float beat = std::pow(0.5f + 0.5f * std::cos(6.28318530718f * blades * t), 3.0f);
    const float chop = 0.2f + 0.8f * beat;
    const float engine = 0.5f * WaveAt(Wave::Sine, hum * t) + 0.2f * WaveAt(Wave::Sine, 2.0f * hum * t);
    b.samples[i] = 6.0f * chop * low2.Step(low.Step(noise.Next())) + 0.3f * engine;
  }
  CrossfadeLoop(b.samples, fade);
  Normalize(b.samples, 0.5f);
  return b;
}

// A blast: a deep falling rumble, a crack on top, a long dark tail.
PcmBuffer Boom() {
  PcmBuffer b;
  AddNoise(b.samples, 0.0f, 0.9f, 480.0f, Envelope{0.004f, 0.0f, 0.0f, 0.0f, 0.85f}, 6.0f, 51);
  AddTone(b.samples, 0.0f, 0.5f, Wave::Sine, 75.0f, 28.0f, Envelope::Hit(0.004f, 0.5f), 0.8f);
  AddNoise(b.samples, 0.0f, 0.05f, 3500.0f, Envelope::Hit(0.001f, 0.05f), 1.2f, 52);
  Normalize(b.samples, 0.85f);
  return b;
}

}  // namespace

PcmBuffer SoundBank::Make(SoundId id) {
  switch (id) {
    case SoundId::DigCrunch: return DigCrunch();
    case SoundId::Pop: return Pop();
    case SoundId::Splash: return Splash();
    case SoundId::Blow: return Blow();
    case SoundId::RescueChime: return RescueChime();
    case SoundId::StarPing: return StarPing();
    case SoundId::Helicopter: return Helicopter();
    case SoundId::Boom: return Boom();
  }
  return {};
}

SoundBank::SoundBank() {
  for (size_t i = 0; i < kSoundCount; ++i) _buffers[i] = Make(static_cast<SoundId>(i));
}
