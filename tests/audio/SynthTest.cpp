// The synthesizer's pieces and the effects made from them: every effect has sound in it, stays
// within full scale, is the same every time it is made, and no two are alike.
#include <cmath>

#include "AudioTestKit.h"
#include "audio/SoundBank.h"
#include "audio/Synth.h"

using namespace audio_test;
using namespace synth;

namespace {

// The steady amplitude of a sine of `hz` after `filter`, past its settling.
template <class Filter>
float Passed(Filter filter, float hz) {
  std::vector<float> in;
  AddTone(in, 0.0f, 0.5f, Wave::Sine, hz, hz, Envelope{0.0f, 0.0f, 1.0f, 0.0f}, 1.0f);
  float peak = 0.0f;
  for (size_t i = 0; i < in.size(); ++i) {
    const float y = filter.Step(in[i]);
    // Only the second half counts, so the filter's start-up does not raise the peak. The input has
    // amplitude 1, which makes the peak the filter's gain at this pitch.
    if (i > in.size() / 2) peak = std::max(peak, std::fabs(y));
  }
  return peak;
}

TEST(Synth, EnvelopesRiseFallRingAndReleaseWhereTheirTimesSay) {
  struct Case {
    const char* what;
    Envelope env;
    float t, length, level;
  };
  // Attack 0.1 s, decay 0.2 s to a level of 0.5, release 0.1 s. With a length of 1 s the release
  // starts at 0.9 s, so 0.95 s is half way down from 0.5, at 0.25.
  const Envelope adsr{0.1f, 0.2f, 0.5f, 0.1f};
  for (const Case& c : {
           Case{"half way up the attack", adsr, 0.05f, 1.0f, 0.5f},
           Case{"the top of the attack", adsr, 0.1f, 1.0f, 1.0f},
           Case{"half way down the decay", adsr, 0.2f, 1.0f, 0.75f},
           Case{"sustained", adsr, 0.6f, 1.0f, 0.5f},
           Case{"half way through the release", adsr, 0.95f, 1.0f, 0.25f},
           Case{"before the start", adsr, -0.01f, 1.0f, 0.0f},
           Case{"after the end", adsr, 1.0f, 1.0f, 0.0f},
           Case{"a ring at its ring time is down 60 dB", Envelope::Ringing(0.01f, 0.5f), 0.51f, 1.0f, 0.001f},
           Case{"a hit half way down", Envelope::Hit(0.0f, 0.2f), 0.1f, 1.0f, 0.5f},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.env.LevelAt(c.t, c.length), c.level, 1e-4f);
  }
}

TEST(Synth, FiltersPassTheirBandAndHoldBackTheRest) {
  EXPECT_GT(Passed(OnePoleLowPass(500.0f), 50.0f), 0.95f) << "far below the cut-off";
  EXPECT_LT(Passed(OnePoleLowPass(500.0f), 8000.0f), 0.1f) << "far above the cut-off";
  // A one-pole filter passes 1/√2 of the amplitude at its cut-off, about 0.707.
  EXPECT_NEAR(Passed(OnePoleLowPass(500.0f), 500.0f), 0.707f, 0.05f) << "-3 dB at the cut-off";
  EXPECT_GT(Passed(BandPass(1000.0f, 2.0f), 1000.0f), 0.95f) << "the centre";
  EXPECT_LT(Passed(BandPass(1000.0f, 2.0f), 100.0f), 0.1f);
  EXPECT_LT(Passed(BandPass(1000.0f, 2.0f), 10000.0f), 0.1f);
}

TEST(Synth, ASweptToneEndsAtItsTargetPitch) {
  // Zero crossings over the last 50 ms count the pitch there.
  std::vector<float> s;
  AddTone(s, 0.0f, 1.0f, Wave::Sine, 200.0f, 800.0f, Envelope{0.0f, 0.0f, 1.0f, 0.0f}, 1.0f);
  const size_t from = s.size() - Samples(0.05f);
  int rises = 0;
  for (size_t i = from + 1; i < s.size(); ++i) rises += s[i - 1] < 0.0f && s[i] >= 0.0f;
  // The sweep is exponential, two octaves in one second. The middle of the window is at 0.975 s,
  // where the pitch is 800 · 0.25^0.025, about 773 Hz; the tolerance of 40 Hz is two crossings.
  EXPECT_NEAR(rises / 0.05f, 800.0f * std::pow(0.25f, 0.025f), 40.0f);
}

TEST(Synth, NoiseIsRepeatableFromItsSeedAndCoversItsRange) {
  Noise a(5), b(5), c(6);
  bool differs = false;
  float lo = 1.0f, hi = -1.0f;
  for (int i = 0; i < 10000; ++i) {
    const float x = a.Next();
    ASSERT_EQ(x, b.Next());
    // The third generator is drawn from at every step, so all three stay at the same position; a
    // single difference is enough.
    differs |= x != c.Next();
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_TRUE(differs) << "another seed, other noise";
  EXPECT_LT(lo, -0.99f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_GE(lo, -1.0f);
  EXPECT_LE(hi, 1.0f);
}

TEST(Synth, EveryEffectIsShortAudibleAndWithinFullScale) {
  const SoundBank bank;
  for (SoundId id : kEverySound) {
    SCOPED_TRACE(std::string(SoundName(id)));
    const PcmBuffer& b = bank.Get(id);
    EXPECT_GE(b.seconds(), 0.05f);
    EXPECT_LE(b.seconds(), 1.5f) << "an effect, not a tune";
    EXPECT_LE(PeakOf(b.samples), 0.9f) << "headroom for a few at once";
    EXPECT_GT(Rms(b.samples), 0.05f) << "something to hear";
    // Checked sample by sample because PeakOf passes over a NaN: std::max keeps its first argument
    // when the comparison is false.
    for (float s : b.samples) ASSERT_TRUE(std::isfinite(s));
    EXPECT_EQ(b.loop, id == SoundId::Helicopter) << "only the rotor repeats";
    if (!b.loop) {
      // One-shots fade out rather than stop dead (a click).
      const size_t n = b.samples.size();
      EXPECT_LT(Rms(b.samples, n - Samples(0.005f), n), 0.02f) << "the last 5 ms";
    }
    // Make synthesizes the effect anew, and the comparison is exact, so an effect may not depend
    // on anything that changes between two calls.
    EXPECT_EQ(SoundBank::Make(id).samples, b.samples) << "the same samples every time";
  }
}

TEST(Synth, NoTwoEffectsSoundAlike) {
  // Alike: much the same loudness in each 20 ms slice, or strongly correlated samples.
  const SoundBank bank;
  auto slices = [](const std::vector<float>& s) {
    std::vector<float> r;
    // Rms cuts the range at the end of the buffer, so a shorter last slice is averaged over the
    // samples it really has.
    for (size_t at = 0; at < s.size(); at += Samples(0.02f)) r.push_back(Rms(s, at, at + Samples(0.02f)));
    return r;
  };
  for (SoundId a : kEverySound)
    for (SoundId b : kEverySound) {
      // Takes each pair once and skips an effect paired with itself: 28 pairs from eight effects.
      if (static_cast<int>(a) >= static_cast<int>(b)) continue;
      SCOPED_TRACE(std::string(SoundName(a)) + " and " + std::string(SoundName(b)));
      const std::vector<float>& x = bank.Get(a).samples;
      const std::vector<float>& y = bank.Get(b).samples;
      const size_t n = std::min(x.size(), y.size());
      double xy = 0, xx = 0, yy = 0;
      for (size_t i = 0; i < n; ++i) {
        xy += x[i] * y[i];
        xx += x[i] * x[i];
        yy += y[i] * y[i];
      }
      // Dividing by both energies takes loudness out of it: a scaled copy would still give 1,
      // unrelated waveforms come out near 0.
      EXPECT_LT(std::fabs(xy) / std::sqrt(xx * yy), 0.5) << "the waveforms";
      std::vector<float> sx = slices(x), sy = slices(y);
      float apart = std::fabs(static_cast<float>(sx.size()) - static_cast<float>(sy.size()));
      // Each slice that only one effect has counts 1, and a loudness difference of 0.1 in a shared
      // slice counts 1 as well. Two effects of equal length therefore need differences adding up
      // to more than 0.1.
      for (size_t i = 0; i < std::min(sx.size(), sy.size()); ++i) apart += std::fabs(sx[i] - sy[i]) * 10.0f;
      EXPECT_GT(apart, 1.0f) << "the loudness over time";
    }
}

TEST(Synth, TheRotorLoopWrapsWithoutAClick) {
  const SoundBank bank;
  const std::vector<float>& s = bank.Get(SoundId::Helicopter).samples;
  float steepest = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), steepest) << "the seam is no steeper than any step inside";
  // Level across the seam matches the level inside: the cross-fade neither dips nor bulges.
  const size_t w = Samples(0.03f);
  // The last 30 ms followed by the first 30 ms, in the order they are heard when the loop wraps.
  std::vector<float> seam(s.end() - static_cast<long>(w), s.end());
  seam.insert(seam.end(), s.begin(), s.begin() + static_cast<long>(w));
  EXPECT_NEAR(Rms(seam), Rms(s), 0.35f * Rms(s));
}

TEST(Synth, CrossfadeLoopShortensByTheFadeAndBlendsTheTailIntoTheHead) {
  std::vector<float> s(100, 1.0f);
  // The tail is the opposite of the head, so each blended sample shows how much of either it
  // holds. A fade of ten samples leaves 90, the first ten running from near -1 to near 1.
  for (size_t i = 90; i < 100; ++i) s[i] = -1.0f;
  std::vector<float> faded = s;
  const float fade = 10.0f / kSampleRate;
  CrossfadeLoop(faded, fade);
  ASSERT_EQ(faded.size(), 90u);
  EXPECT_LT(faded.front(), -0.8f) << "starts as the tail it replaces";
  EXPECT_GT(faded[9], 0.8f) << "ends the fade as the head";
  std::vector<float> tiny(3, 0.5f);
  // A fade of one second is far longer than three samples; it is cut to 3 / 2 = 1 sample, which
  // leaves two.
  CrossfadeLoop(tiny, 1.0f);
  EXPECT_EQ(tiny.size(), 2u) << "at most half of a short buffer";
}

TEST(Synth, NormalizeScalesToThePeakAndLeavesSilenceAlone) {
  std::vector<float> s = {0.1f, -0.4f, 0.2f};
  // The peak is taken by magnitude: 0.4 has to become 0.8, so everything doubles and the signs
  // stay.
  Normalize(s, 0.8f);
  EXPECT_FLOAT_EQ(s[1], -0.8f);
  EXPECT_FLOAT_EQ(s[0], 0.2f);
  std::vector<float> quiet(4, 0.0f);
  // Silence has a peak of zero, and scaling by 0.8 / 0 would turn it into NaN.
  Normalize(quiet, 0.8f);
  EXPECT_EQ(quiet, std::vector<float>(4, 0.0f));
}

}  // namespace
