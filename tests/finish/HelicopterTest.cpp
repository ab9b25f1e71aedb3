// The finish helicopter frame by frame: the rope lowered once, the door's timing, the cabin,
// the departure along its curve and the helicopter that leaves at once.
#include "FinishTestKit.h"
#include "audio/AudioTestKit.h"

using namespace finish_test;

namespace {

// Drives a helicopter rig by hand and reads back what each frame did to it. A test builds the rig
// with its own timings, feeds figures into the approach or cabin volume or calls StartFly, then
// steps frames and checks the rope's scale, the door's angle and the root's position. Entries
// reach a volume only through such explicit calls, so their order is the whole scenario. The
// approach entry starts the rope and door, and StartFly reverses both while the root moves to its
// start plus the offset. The finish helicopter and the reach-finish event are static, so they are
// shared by all rigs in a test.
class Helicopters : public HelicopterWorld {
 protected:
  // Squad members far from the rig, so only the entries a test feeds reach its volumes.
  chartest::Figure<PlayerCharacter> Member(float x = -30.0f) { return Player({.position = {x, 0, 0}}); }

  // Seconds of frames until the door is at `euler` (0 when it already is); -1 past `limit`.
  float SecondsUntilDoorAt(const HelicopterRig& rig, const Vector3& euler, int limit = 200) {
    // The door is looked at before each step, so a door already in place costs no frame and gives
    // 0. The -1 returned after the limit lies far from the expected durations, so a stuck door
    // fails the timing check.
    for (int frame = 0; frame <= limit; ++frame) {
      if (DegreesFrom(rig.door, euler) < 0.01f) return static_cast<float>(frame) * kStep;
      Steps(1);
    }
    return -1.0f;
  }
  // How far along its offset the helicopter has come (0 at the start, 1 at the end).
  static float Progress(const HelicopterRig& rig, const Vector3& start, const Vector3& offset) {
    // Projects the distance travelled onto the offset. With offset {12, 7, 0} and a root moved by
    // {6, 3.5, 0}, that is (72 + 24.5) / 193 = 0.5. Sideways drift does not show in the result,
    // and the offset must not be zero.
    return Math::Dot(rig.root->transform().position() - start, offset) / Math::SqrMagnitude(offset);
  }
};

TEST_F(Helicopters, TheRopeIsHiddenUntilTheFirstEntryAndIsLoweredOnceHoweverManyCome) {
  HelicopterRig rig = MakeHelicopter({.ropeScaleDuration = 0.4f, .ropeMaxScale = 4.0f});
  EXPECT_EQ(Helicopter::FinishHelicopter().Get(), rig.helicopter);
  EXPECT_FALSE(rig.rope->activeSelf());
  Steps(10);
  EXPECT_FALSE(rig.rope->activeSelf()) << "nobody came near yet";

  auto a = Member(), b = Member(-32.0f);
  Enter(rig.approach, a);
  EXPECT_TRUE(rig->isRopeThrowed());
  EXPECT_TRUE(rig.rope->activeSelf());
  EXPECT_FLOAT_EQ(rig.rope->transform().localScale().y, 0.0f) << "lowering starts from nothing";
  std::vector<float> lengths;
  for (int frame = 1; frame <= 60; ++frame) {
    if (frame == 8) Enter(rig.approach, b);   // while the rope is still going down
    if (frame == 40) Enter(rig.approach, a);  // and once it is down
    Steps(1);
    lengths.push_back(rig.rope->transform().localScale().y);
  }
  // A second lowering would start again from zero length, so one drop between neighbouring frames
  // is enough to reveal it.
  for (size_t i = 1; i < lengths.size(); ++i)
    ASSERT_GE(lengths[i], lengths[i - 1]) << "frame " << i + 1 << ": the rope was lowered again";
  // Index 9 is the length after ten steps. With a step of 0.02 s that is 4 * 0.2 / 0.4 = 2, half
  // the rope, and the entry at frame 8 has already happened by then.
  EXPECT_NEAR(lengths[9], 4.0f * 10 * kStep / 0.4f, 1e-3f) << "linear over ropeScaleDuration";
  EXPECT_FLOAT_EQ(lengths.back(), 4.0f);
  EXPECT_FLOAT_EQ(rig.rope->transform().localScale().x, 1.0f) << "only the length changes";
}

TEST_F(Helicopters, TheDoorTakesDoorCloseTimeToOpenAfterTheFirstEntryAndToCloseAfterStartFly) {
  for (float doorCloseTime : {0.5f, 0.3f, 0.0f}) {
    SCOPED_TRACE(doorCloseTime);
    HelicopterRig rig = MakeHelicopter({.doorCloseTime = doorCloseTime});
    auto a = Member();
    ASSERT_LT(DegreesFrom(rig.door, kDoorClosed), 0.01f);
    Steps(5);
    Enter(rig.approach, a);
    // The cast rounds down: with 0.02 s steps, 0.5 s gives 12 of 25 frames and 0.3 s gives 7 of
    // 15, slightly under half, which the 3 degree tolerance below absorbs. A time of 0 gives 0,
    // which the counter never equals because it is raised before the comparison.
    const int half = static_cast<int>(doorCloseTime / kStep / 2);
    int frames = 0;
    // The cap of 200 frames turns a door that never opens into a failed duration check instead of
    // an endless loop.
    while (DegreesFrom(rig.door, kDoorOpened) >= 0.01f && frames < 200) {
      Steps(1);
      if (++frames == half) {
        EXPECT_NEAR(DegreesFrom(rig.door, kDoorClosed), 35.0f, 3.0f) << "half way, half open";
        Enter(rig.approach, a);  // a later entry does not restart the door
      }
    }
    // The door is only seen between frames, so the measured time may be off by one whole step.
    EXPECT_NEAR(static_cast<float>(frames) * kStep, doorCloseTime, kStep + 1e-4f);
    Steps(10);
    EXPECT_LT(DegreesFrom(rig.door, kDoorOpened), 0.01f) << "stays open";

    rig->StartFly();
    EXPECT_NEAR(SecondsUntilDoorAt(rig, kDoorClosed), doorCloseTime, kStep + 1e-4f);
    // The rig is destroyed and a frame run so that the next duration starts without this
    // helicopter in the world.
    World::Current().Destroy(rig.root);
    Steps(1);
  }
}

TEST_F(Helicopters, AHelicopterWithoutAnActiveCabinDetectorLeavesAtOnceAndWaitsForNobody) {
  struct Case {
    const char* what;
    bool withCabin, cabinActive;
  } cases[] = {{"no cabin detector", false, false}, {"the cabin detector switched off", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 start{4, 6, 2}, offset{10, 6, 0};
    HelicopterRig rig = MakeHelicopter(
        {.position = start, .withCabin = c.withCabin, .cabinActive = c.cabinActive, .flyMaxOffset = offset});
    // No StartFly call and no step came before this, so the departure must already have begun
    // while the rig was being made.
    EXPECT_TRUE(rig->isFlying());
    EXPECT_EQ(Helicopter::FinishHelicopter().Get(), nullptr) << "it is not the finish";
    EXPECT_FALSE(rig.stair->activeSelf());
    EXPECT_TRUE(rig.rope->activeSelf()) << "the rope is pulled in from its full length";
    // Nobody ever lowered this rope. The departure itself has to put it at full length, or there
    // would be nothing to pull in.
    EXPECT_FLOAT_EQ(rig.rope->transform().localScale().y, 4.0f);
    EXPECT_LT(DegreesFrom(rig.door, kDoorOpened), 0.01f) << "the door closes from open";
    auto a = Member();
    Enter(rig.approach, a);
    EXPECT_FALSE(rig->isRopeThrowed()) << "its volumes listen to nobody";
    Steps(80);
    EXPECT_FALSE(rig.rope->activeSelf());
    EXPECT_FLOAT_EQ(rig.rope->transform().localScale().y, 0.0f);
    EXPECT_LT(DegreesFrom(rig.door, kDoorClosed), 0.01f);
    EXPECT_EQ(rig.root->transform().position(), start + offset);
    World::Current().Destroy(rig.root);
    Steps(1);
  }
}

TEST_F(Helicopters, TheDepartureEndsExactlyAtTheOffsetWhateverTheCurveSaysAtOne) {
  // Every curve but the straight one misses 1 at its end, leaves the range 0 to 1 on the way, or
  // has no keys at all. The flight must stay between its two ends and still arrive.
  struct Case {
    const char* what;
    AnimationCurve curve;
  } cases[] = {
      {"straight", AnimationCurve::Linear(0, 0, 1, 1)},
      {"ending half way", AnimationCurve::Linear(0, 0, 1, 0.5f)},
      {"ending beyond", AnimationCurve::Linear(0, 0, 1, 1.8f)},
      {"overshooting in the middle", AnimationCurve({{0, 0}, {0.5f, 1.6f}, {1, 1}})},
      {"going backwards first", AnimationCurve({{0, 0}, {0.3f, -0.7f}, {1, 1}})},
      {"flat at zero", AnimationCurve::Constant(0, 1, 0)},
      {"no keys", AnimationCurve()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 start{3, 5, 2}, offset{12, 7, 0};
    HelicopterRig rig = MakeHelicopter({.position = start, .flyTime = 1.0f, .flyMaxOffset = offset,
                                        .flySpeedCurve = c.curve});
    rig->StartFly();
    // Both start at the opposite end of the range, so the samples themselves decide the extremes.
    float lowest = 1, highest = 0;
    // With 0.02 s steps the one second flight takes 50 frames, so 49 samples all fall before the
    // arrival.
    for (int frame = 0; frame < 49; ++frame) {
      Steps(1);
      const float p = Progress(rig, start, offset);
      lowest = std::min(lowest, p);
      highest = std::max(highest, p);
      // Frame 24 is the 25th step, half of the flight, and the tolerance is about one step of
      // progress. The text is wrapped in a string because comparing two char pointers would
      // compare addresses.
      if (frame == 24 && std::string(c.what) == "straight") {
        EXPECT_NEAR(p, 0.5f, 0.021f);
      }
    }
    EXPECT_GE(lowest, -1e-5f) << "never behind the start";
    EXPECT_LE(highest, 1.0f + 1e-5f) << "never beyond the end";
    Steps(3);
    // Compares the position itself, since Progress would not notice a sideways error.
    EXPECT_EQ(rig.root->transform().position(), start + offset);
    Steps(30);
    EXPECT_EQ(rig.root->transform().position(), start + offset) << "it stays there";
    World::Current().Destroy(rig.root);
    Steps(1);
  }
}

TEST_F(Helicopters, ASecondStartFlyDoesNotSendItOffAgain) {
  const Vector3 start{0, 5, 2}, offset{8, 4, 0};
  HelicopterRig rig = MakeHelicopter({.position = start, .flyTime = 0.5f, .flyMaxOffset = offset});
  rig->StartFly();
  Steps(10);
  // This call comes in mid-flight. A new flight by the same offset from here would end beyond
  // start + offset.
  rig->StartFly();
  Steps(40);
  EXPECT_EQ(rig.root->transform().position(), start + offset);
  // This one comes after the arrival, where a repeated flight would end at {16, 13, 2} instead of
  // {8, 9, 2}.
  rig->StartFly();
  Steps(40);
  EXPECT_EQ(rig.root->transform().position(), start + offset);
}

TEST_F(Helicopters, TheRotorIsHeardFromTheDepartureToTheEndOfTheFlightOnly) {
  using Request = audio_test::RecordingSink::Request;
  const Request play{true, SoundId::Helicopter}, stop{false, SoundId::Helicopter};
  {
    audio_test::RecordingSink sink;
    HelicopterRig rig = MakeHelicopter({.flyTime = 0.5f});
    Steps(10);
    EXPECT_TRUE(sink.requests.empty()) << "hovering, waiting for the squad";
    rig->StartFly();
    rig->StartFly();
    EXPECT_EQ(sink.requests, std::vector<Request>{play}) << "one rotor however often it is sent off";
    // With 0.02 s steps this is 0.4 s into a 0.5 s flight, and the next 20 steps carry it past the
    // end.
    Steps(20);
    EXPECT_EQ(sink.requests, std::vector<Request>{play}) << "still flying";
    Steps(20);
    EXPECT_EQ(sink.requests, (std::vector<Request>{play, stop})) << "gone at the end of its flight";
  }
  {
    audio_test::RecordingSink sink;
    // Five steps come nowhere near the end of a 5 s flight, so the stop request can only come from
    // destroying the helicopter.
    HelicopterRig rig = MakeHelicopter({.flyTime = 5.0f});
    rig->StartFly();
    Steps(5);
    World::Current().Destroy(rig.root);
    Steps(1);
    EXPECT_EQ(sink.requests, (std::vector<Request>{play, stop})) << "a level left mid-flight takes the rotor along";
  }
}

TEST_F(Helicopters, ADepartureRightAfterTheRopeWentDownPullsItInForGood) {
  HelicopterRig rig = MakeHelicopter({.doorCloseTime = 0.5f, .ropeScaleDuration = 0.4f});
  auto a = Member();
  Enter(rig.approach, a);
  Steps(5);  // rope and door still on their way
  rig->StartFly();
  // Five steps cover only part of the 0.4 s lowering, so the departure has to jump to the full
  // length first.
  EXPECT_FLOAT_EQ(rig.rope->transform().localScale().y, 4.0f) << "pulled in from its full length";
  Steps(60);
  // A lowering still running beside the pull-in would leave the rope out, so both its length and
  // its visibility are checked long after both durations.
  EXPECT_FALSE(rig.rope->activeSelf());
  EXPECT_FLOAT_EQ(rig.rope->transform().localScale().y, 0.0f);
  EXPECT_LT(DegreesFrom(rig.door, kDoorClosed), 0.01f);
}

TEST_F(Helicopters, OnlySquadMembersEnteringTheCabinFinish) {
  HelicopterRig rig = MakeHelicopter();
  std::vector<PlayerCharacter*> reached;
  // The handler writes to `reached` by reference, so the connection is declared after it and is
  // destroyed first.
  Connection onPlayerReachFinish = PlayerCharacter::ReachFinishAction().Connect([&](PlayerCharacter* p) { reached.push_back(p); });
  auto member = Member();
  auto foe = Enemy({.position = {-30, 0, 0}});
  rig.cabin->OnTriggerEnter(*foe.capsule);
  EXPECT_TRUE(reached.empty()) << "the cabin's layer list keeps enemies out";
  Enter(rig.cabin, member);
  // Stops the test here on a wrong count, because the next line reads the first element.
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0], member.character);
  EXPECT_FALSE(member.object->activeSelf()) << "aboard: gone from view";
}

TEST_F(Helicopters, ASwitchedOffHelicopterHearsNothingAndListensOnceWhenBackOn) {
  HelicopterRig rig = MakeHelicopter();
  int reached = 0;
  Connection onPlayerReachFinish2 = PlayerCharacter::ReachFinishAction().Connect([&](PlayerCharacter*) { ++reached; });
  auto a = Member(), b = Member(-32.0f);
  rig.root->SetActive(false);
  Enter(rig.approach, a);
  EXPECT_FALSE(rig->isRopeThrowed());
  rig.root->SetActive(true);
  // The cabin is entered after one switch off and on. A handler added again without the old one
  // being dropped would count this entry twice.
  Enter(rig.cabin, b);
  EXPECT_EQ(reached, 1) << "one handler, not one per activation";
  Enter(rig.approach, a);
  EXPECT_TRUE(rig->isRopeThrowed());
}

}  // namespace
