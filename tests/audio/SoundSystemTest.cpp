// The sound system between the game's requests and the mixer: the settings switch silences it
// at once and for every later request, a loop still wanted comes back when sound is switched on
// again, and without an output nothing is mixed at all.
#include <stdlib.h>

#include <filesystem>

#include "AudioTestKit.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "save/SaveLoadSystem.h"

using namespace audio_test;

namespace {

// Requests take the game's own path, through the free functions in sound to the installed sink,
// which here is the system under test. A test flips the switch, calls Update to make the system
// act on it, and then asks the mixer what plays or renders samples by hand, since the fake output
// never pulls any.
class Sounds : public ::testing::Test {
 protected:
  void SetUp() override {
    system.Attach(std::make_unique<FakeOutput>(&locks));
    system.Install();
  }
  // The switch and the lock counter are declared before the system, so they outlive it: its
  // callback reads one and its output holds a pointer to the other.
  bool on = true;
  int locks = 0;
  SoundSystem system{[this] { return on; }};
};

TEST_F(Sounds, APlayRequestThroughTheSinkIsHeard) {
  sound::Play(SoundId::Pop);
  EXPECT_TRUE(system.mixer().IsPlaying(SoundId::Pop));
  EXPECT_GT(Rms(RenderSeconds(system, 0.1f)), 0.05f);
  EXPECT_GT(locks, 0) << "the voices change only under the device's lock";
}

TEST_F(Sounds, SwitchedOffNoRequestIsMixed) {
  on = false;
  system.Update();
  for (SoundId id : kEverySound) sound::Play(id);
  EXPECT_EQ(system.mixer().voiceCount(), 0u);
  EXPECT_EQ(PeakOf(RenderSeconds(system, 0.5f)), 0.0f);
}

TEST_F(Sounds, SwitchingOffStopsWhatPlaysAtOnceAndAWantedLoopReturnsWhenSwitchedOn) {
  sound::Play(SoundId::Helicopter);
  sound::Play(SoundId::Boom);
  RenderSeconds(system, 0.1f);
  on = false;
  system.Update();
  // The peak covers the very first sample as well, so switching off must silence the rotor without
  // the short fade that a plain stop gives it.
  EXPECT_EQ(PeakOf(RenderSeconds(system, 0.2f)), 0.0f) << "the boom and the rotor both stop";
  on = true;
  system.Update();
  // Nobody asked for the rotor again; the system has to remember that the loop is still wanted.
  EXPECT_TRUE(system.mixer().IsPlaying(SoundId::Helicopter)) << "the helicopter is still flying";
  EXPECT_FALSE(system.mixer().IsPlaying(SoundId::Boom)) << "a one-shot is not replayed";
  EXPECT_GT(Rms(RenderSeconds(system, 0.3f)), 0.02f);
}

TEST_F(Sounds, ALoopStoppedWhileSwitchedOffStaysStopped) {
  sound::Play(SoundId::Helicopter);
  on = false;
  system.Update();
  // No voice is playing at this point, so the stop has to clear the remembered wish, or the next
  // Update would bring the rotor back.
  sound::Stop(SoundId::Helicopter);  // it landed out of earshot meanwhile
  on = true;
  system.Update();
  EXPECT_FALSE(system.mixer().IsPlaying(SoundId::Helicopter));
}

TEST_F(Sounds, ALoopRequestedWhileSwitchedOffStartsWhenSwitchedOn) {
  on = false;
  system.Update();
  sound::Play(SoundId::Helicopter);
  EXPECT_FALSE(system.mixer().IsPlaying(SoundId::Helicopter));
  on = true;
  system.Update();
  EXPECT_TRUE(system.mixer().IsPlaying(SoundId::Helicopter));
}

TEST_F(Sounds, APauseRestsTheRotorLetsOneShotsPlayOutAndResumingBringsItBack) {
  sound::Play(SoundId::Helicopter);
  sound::Play(SoundId::Splash);
  system.Update(true);
  EXPECT_FALSE(system.mixer().IsPlaying(SoundId::Helicopter));
  EXPECT_TRUE(system.mixer().IsPlaying(SoundId::Splash)) << "a short one-shot plays out";
  // Nothing is rendered in this test, so no time passes and the one-shots cannot run out between
  // the checks.
  sound::Play(SoundId::Pop);
  EXPECT_TRUE(system.mixer().IsPlaying(SoundId::Pop)) << "the pause panel may still pop";
  sound::Stop(SoundId::Helicopter);
  sound::Play(SoundId::Helicopter);  // a new level's helicopter took off behind the panel
  EXPECT_FALSE(system.mixer().IsPlaying(SoundId::Helicopter));
  system.Update(true);
  EXPECT_FALSE(system.mixer().IsPlaying(SoundId::Helicopter)) << "still paused";
  system.Update(false);
  EXPECT_TRUE(system.mixer().IsPlaying(SoundId::Helicopter));

  // Switched off while paused, then resumed: still silent until switched on.
  system.Update(true);
  on = false;
  system.Update(true);
  // Resuming alone must not bring the rotor back: a wanted loop plays only when the game is not
  // paused and sound is switched on.
  system.Update(false);
  EXPECT_EQ(system.mixer().voiceCount(), 0u);
  on = true;
  system.Update(false);
  EXPECT_TRUE(system.mixer().IsPlaying(SoundId::Helicopter));
}

TEST_F(Sounds, QuickStarPingsClimbInPitch) {
  // The pitch of each of three pings, from the zero crossings of its first 50 ms.
  std::vector<float> pitches;
  for (int star = 0; star < 3; ++star) {
    sound::Play(SoundId::StarPing);
    std::vector<float> s = RenderSeconds(system, 0.05f);
    int rises = 0;
    // A wave crosses zero upwards once per cycle, so 50 rises in 50 ms mean 1000 Hz, and one rise
    // more or less shifts the result by 20 Hz.
    for (size_t i = 1; i < s.size(); ++i) rises += s[i - 1] < 0.0f && s[i] >= 0.0f;
    pitches.push_back(rises / 0.05f);
    RenderSeconds(system, 0.4f);  // the stars' rhythm on the win screen
  }
  EXPECT_GT(pitches[1], pitches[0] * 1.15f);
  EXPECT_GT(pitches[2], pitches[1] * 1.15f);
  // A long enough silence ends the climb; the 0.4 s between the pings above does not.
  RenderSeconds(system, 2.0f);
  sound::Play(SoundId::StarPing);
  std::vector<float> s = RenderSeconds(system, 0.05f);
  int rises = 0;
  for (size_t i = 1; i < s.size(); ++i) rises += s[i - 1] < 0.0f && s[i] >= 0.0f;
  EXPECT_NEAR(rises / 0.05f, pitches[0], pitches[0] * 0.05f) << "a new win starts from the bottom again";
}

TEST(SoundsWithoutOutput, AcceptRequestsAndMixNothing) {
  // No output is attached here, unlike in the fixture; requests must still be accepted without
  // failing.
  SoundSystem system([] { return true; });
  system.Install();
  sound::Play(SoundId::Blow);
  sound::Play(SoundId::Helicopter);
  EXPECT_EQ(system.mixer().voiceCount(), 0u);
  EXPECT_FALSE(system.hasOutput());
}

TEST(SoundSink, IsUninstalledWhenTheSystemGoesAndRequestsThenGoNowhere) {
  {
    SoundSystem system([] { return true; });
    system.Install();
    EXPECT_EQ(sound::CurrentSink(), &system);
  }
  EXPECT_EQ(sound::CurrentSink(), nullptr);
  sound::Play(SoundId::Pop);  // must not reach the dead system
}

TEST(SavedSwitch, FollowsSoundEnabledOfTheSavedSettings) {
  std::string dir = (std::filesystem::temp_directory_path() / "holeway-audio-XXXXXX").string();
  // mkdtemp replaces the Xs in place, so from here on dir holds the real folder name.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  Preferences::SetDataDir(dir);
  {
    World world;
    // The switch is fetched once and called three times, so it has to read the setting at each
    // call, not keep the value it first saw.
    auto on = SoundSystem::SavedSwitch();
    EXPECT_TRUE(on()) << "sound is on in a fresh record";
    SLS::Data().Settings.SoundEnabled.SetValue(false);
    EXPECT_FALSE(on());
    SLS::Data().Settings.SoundEnabled.SetValue(true);
    EXPECT_TRUE(on());
  }
  Preferences::SetDataDir("");
  // With an error code, a failed clean-up does not throw and so cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
