// The mixer: voices summed sample for sample, a dig's flood of requests held to one crunch at a
// time, loops that repeat until stopped and then fade, a voice limit, and a limiter that keeps
// any pile-up within full scale.
#include "AudioTestKit.h"

using namespace audio_test;

namespace {

// Each test gets its own bank and mixer, so voices, clock and gap times start fresh. Time passes
// for a mixer only as samples are rendered: the tests start or stop sounds, render a stretch to
// move the clock on, then read the samples or the voice state. The bank is declared first because
// the mixer is built from it.
class Mixing : public ::testing::Test {
 protected:
  SoundBank bank;
  Mixer mixer{bank};
};

TEST_F(Mixing, NothingPlayingRendersSilence) {
  // Filled with ones so that the test fails if Render adds to the buffer or leaves it alone; it
  // has to overwrite. The clock counts silent samples too.
  std::vector<float> out(512, 1.0f);
  mixer.Render(out.data(), out.size());
  EXPECT_EQ(out, std::vector<float>(512, 0.0f));
  EXPECT_EQ(mixer.clock(), 512u);
}

TEST_F(Mixing, OneVoiceAtUnitGainAndRateIsItsBufferThroughTheLimiterThenEnds) {
  const std::vector<float>& pop = bank.Get(SoundId::Pop).samples;
  ASSERT_TRUE(mixer.Start(SoundId::Pop));
  // Rendering 50 ms past the end gives a tail to check for silence and lets the finished voice be
  // removed.
  std::vector<float> out = RenderSeconds(mixer, bank.Get(SoundId::Pop).seconds() + 0.05f);
  for (size_t i = 0; i < pop.size(); ++i) ASSERT_FLOAT_EQ(out[i], SoftLimit(pop[i])) << "sample " << i;
  for (size_t i = pop.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "after the end, sample " << i;
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(Mixing, GainScalesAndRateShortens) {
  const std::vector<float>& blow = bank.Get(SoundId::Blow).samples;
  ASSERT_TRUE(mixer.Start(SoundId::Blow, 0.5f));
  std::vector<float> half = RenderSeconds(mixer, 0.01f);
  // No SoftLimit is needed here: effects peak at 0.9 at most, so at half gain they stay under
  // 0.45, below the limiter's knee at 0.7.
  for (size_t i = 0; i < half.size(); ++i) ASSERT_NEAR(half[i], 0.5f * blow[i], 1e-6f);

  // A second mixer, because the half-gain voice is still sounding in the first.
  Mixer fast(bank);
  ASSERT_TRUE(fast.Start(SoundId::Blow, 1.0f, 2.0f));
  std::vector<float> out = RenderSeconds(fast, bank.Get(SoundId::Blow).seconds());
  // The output is padded with zeros to the full length, so the length is read from the last
  // non-zero sample: index 10000 should become about 5000.
  auto lastSound = [](const std::vector<float>& s) {
    size_t last = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] != 0.0f) last = i;
    return static_cast<float>(last);
  };
  EXPECT_NEAR(lastSound(out), lastSound(blow) / 2.0f, 2.0f) << "twice as fast, half as long";
}

TEST_F(Mixing, AnEffectRequestedAgainWithinItsGapIsRefusedAndAcceptedAfter) {
  for (SoundId id : {SoundId::DigCrunch, SoundId::Blow, SoundId::Splash}) {
    SCOPED_TRACE(std::string(SoundName(id)));
    Mixer m(bank);
    ASSERT_TRUE(m.Start(id));
    EXPECT_FALSE(m.Start(id)) << "the same moment";
    RenderSeconds(m, Mixer::MinimumGap(id) * 0.5f);
    EXPECT_FALSE(m.Start(id)) << "half the gap later";
    EXPECT_TRUE(m.Start(SoundId::StarPing)) << "another effect is not held back";
    // Half a gap plus 0.6 of one makes 1.1 gaps since the accepted start. Acceptance now also
    // shows that the refused request did not restart the gap.
    RenderSeconds(m, Mixer::MinimumGap(id) * 0.6f);
    EXPECT_TRUE(m.Start(id)) << "once the gap passed";
  }
}

TEST_F(Mixing, ALoopRepeatsUntilStoppedThenFadesOutWithinTenMilliseconds) {
  const synth::PcmBuffer& rotor = bank.Get(SoundId::Helicopter);
  ASSERT_TRUE(mixer.Start(SoundId::Helicopter));
  EXPECT_FALSE(mixer.Start(SoundId::Helicopter)) << "one rotor at a time";
  std::vector<float> out = RenderSeconds(mixer, rotor.seconds() * 3.5f);
  const size_t n = rotor.samples.size();
  for (size_t i = 0; i < n; i += 97) ASSERT_FLOAT_EQ(out[2 * n + i], out[i]) << "the third pass is the first";
  EXPECT_GT(Rms(out, 3 * n, out.size()), 0.05f) << "still going";
  mixer.Stop(SoundId::Helicopter);
  // The loop counts as stopped at once, although its fade is still to be rendered; the voice
  // itself is gone only after the tail.
  EXPECT_FALSE(mixer.IsPlaying(SoundId::Helicopter));
  std::vector<float> tail = RenderSeconds(mixer, 0.05f);
  for (size_t i = synth::Samples(0.0101f); i < tail.size(); ++i) ASSERT_EQ(tail[i], 0.0f) << "sample " << i;
  EXPECT_GT(std::fabs(tail[0]), 0.0f) << "a fade, not a cut";
  EXPECT_EQ(mixer.voiceCount(), 0u);
  EXPECT_TRUE(mixer.Start(SoundId::Helicopter)) << "and it can start again";
}

TEST_F(Mixing, WithEveryVoiceBusyTheOldestOneShotMakesRoomButALoopIsNeverDropped) {
  ASSERT_TRUE(mixer.Start(SoundId::Helicopter));
  // Played twenty times slower, a splash lasts fifteen seconds: a few a gap apart fill the mixer.
  while (mixer.voiceCount() < Mixer::kMaxVoices) {
    RenderSeconds(mixer, 0.16f);
    ASSERT_TRUE(mixer.Start(SoundId::Splash, 1.0f, 0.05f));
  }
  ASSERT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
  RenderSeconds(mixer, 0.16f);
  EXPECT_TRUE(mixer.Start(SoundId::Pop));
  EXPECT_LE(mixer.voiceCount(), Mixer::kMaxVoices);
  // The rotor was started first, so dropping simply the oldest voice would have removed it.
  EXPECT_TRUE(mixer.IsPlaying(SoundId::Helicopter));
  EXPECT_TRUE(mixer.IsPlaying(SoundId::Pop));
}

TEST_F(Mixing, APileUpOfLoudEffectsStaysWithinFullScale) {
  for (SoundId id : kEverySound) mixer.Start(id, 3.0f);
  std::vector<float> out = RenderSeconds(mixer, 1.0f);
  EXPECT_LE(PeakOf(out), 1.0f);
  EXPECT_GT(PeakOf(out), 0.9f) << "loud, limited, not cut to silence";
}

TEST(SoftLimiter, IsTheIdentityBelowItsKneeAndBendsSmoothlyTowardsOneAbove) {
  for (float x : {0.0f, 0.3f, -0.5f, 0.7f}) EXPECT_EQ(SoftLimit(x), x);
  float previous = SoftLimit(0.7f);
  for (float x = 0.71f; x < 20.0f; x += 0.01f) {
    const float y = SoftLimit(x);
    // Higher up the curve is so flat that neighbouring steps can round to the same float, so only
    // falling is ruled out there.
    if (x < 1.5f)
      ASSERT_GT(y, previous) << "rising at " << x;
    else
      ASSERT_GE(y, previous) << "never falling, at " << x;
    ASSERT_LE(y, 1.0f);
    ASSERT_EQ(SoftLimit(-x), -y) << "symmetric";
    previous = y;
  }
  // An input step of 0.0001 may change by at most a tenth, so the slope just above the knee stays
  // between 0.9 and 1.1.
  EXPECT_NEAR(SoftLimit(0.7001f) - SoftLimit(0.7f), 0.0001f, 1e-5f) << "no kink at the knee";
}

}  // namespace
