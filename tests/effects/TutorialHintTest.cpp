// The tutorial hint: the hand fades in, the line grows, both fade out, over and over until the
// first press; and level 1, where a new player meets it.
#include "EffectsTestKit.h"
#include "app/Session.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialCustomAnimation.h"

namespace {

using namespace effects_test;

struct Sample {
  float hand, line, length;
};

class Hint : public EffectsScene {
 protected:
  // A hint as a level builds it: the hand, and the line stretched inside the sizer.
  TutorialCustomAnimation* MakeHint(float showHide, float wait, float grow, float length) {
    GameObject* root = GameObject::Create("TutorialHint");
    root->AddComponent<RectTransform>();
    GameObject* sizer = GameObject::Create("Sizer");
    sizer->transform().SetParent(&root->transform());
    sizerRT = sizer->AddComponent<RectTransform>();
    sizerRT->sizeDelta = {24, 55};
    GameObject* line = GameObject::Create("Line");
    line->transform().SetParent(&sizer->transform());
    line->AddComponent<RectTransform>()->Stretch();
    GameObject* hand = GameObject::Create("Hand");
    hand->transform().SetParent(&root->transform());
    hand->AddComponent<RectTransform>();
    auto* hint = root->AddComponent<TutorialCustomAnimation>();
    hint->sizerRT = sizerRT;
    hint->lineImage = lineImage = line->AddComponent<Image>();
    hint->handImage = handImage = hand->AddComponent<Image>();
    hint->showHideTime = showHide;
    hint->waitTime = wait;
    hint->fullLengthTime = grow;
    hint->fullLength = length;
    return hint;
  }
  Sample Frame() {
    world.Frame(kFrame);
    return {handImage->color.a, lineImage->color.a, sizerRT->sizeDelta.y};
  }

  RectTransform* sizerRT = nullptr;
  Image* handImage = nullptr;
  Image* lineImage = nullptr;
};

TEST_F(Hint, OneCycleFadesTheHandInGrowsTheLineFadesBothOutAndStartsAgain) {
  // 0.1 s fades, 0.05 s waits, 0.2 s growth: a cycle of 0.55 s, 33 frames and a few.
  MakeHint(0.1f, 0.05f, 0.2f, 100);
  std::vector<Sample> s;
  for (int i = 0; i < 90; ++i) s.push_back(Frame());
  EXPECT_FLOAT_EQ(sizerRT->sizeDelta.x, 24) << "the width is never changed";

  // Phase by phase, in frames: where the hand first is opaque, the line full, both clear.
  size_t handIn = 0, full = 0, clear = 0, again = 0;
  while (handIn < s.size() && s[handIn].hand < 1) ++handIn;
  for (full = handIn; full < s.size() && s[full].length < 100; ++full) {
  }
  for (clear = full; clear < s.size() && s[clear].hand > 0; ++clear) {
  }
  for (again = clear; again < s.size() && s[again].hand == 0; ++again) {
  }
  ASSERT_LT(again, s.size()) << "the hint starts over";
  for (size_t i = 0; i < handIn; ++i) {
    EXPECT_EQ(s[i].length, 0) << "the line waits for the hand, frame " << i;
    if (i > 0) {
      EXPECT_GE(s[i].hand, s[i - 1].hand) << "the hand fades in, frame " << i;
    }
  }
  for (size_t i = handIn; i < full; ++i) {
    EXPECT_EQ(s[i].hand, 1);
    EXPECT_EQ(s[i].line, 1) << "the line is opaque while it grows";
    if (i > 0) {
      EXPECT_GE(s[i].length, s[i - 1].length) << "the line only grows, frame " << i;
    }
  }
  for (size_t i = full + 1; i < clear; ++i) {
    EXPECT_EQ(s[i].length, 100) << "full length while fading";
    EXPECT_EQ(s[i].hand, s[i].line) << "the hand and the line fade together";
    EXPECT_LE(s[i].hand, s[i - 1].hand);
  }
  EXPECT_EQ(s[again].length, 0) << "a new cycle starts with no line";
  EXPECT_GT(s[again].hand, 0);
  const float cycle = static_cast<float>(again) * kFrame;  // frame 0 was the cycle's first
  EXPECT_GE(cycle, 0.55f - kFrame);
  EXPECT_LE(cycle, 0.55f + 6 * kFrame) << "frames add only a little to each phase";
}

TEST_F(Hint, WithNoWaitingAndNoFadesEveryStepStillTakesAFrame) {
  MakeHint(0, 0, 0, 80);
  std::vector<Sample> s;
  for (int i = 0; i < 9; ++i) s.push_back(Frame());
  // Hand shown, line full, both gone, and round again: a frame each, never two in one frame.
  for (int i = 0; i < 9; ++i) {
    const Sample want = i % 3 == 0 ? Sample{1, 1, 0} : i % 3 == 1 ? Sample{1, 1, 80} : Sample{0, 0, 80};
    EXPECT_EQ(s[i].hand, want.hand) << "frame " << i;
    EXPECT_EQ(s[i].line, want.line) << "frame " << i;
    EXPECT_EQ(s[i].length, want.length) << "frame " << i;
  }
}

TEST_F(Hint, DisableEndsTheLoopForGoodAndAHintWithoutItsPartsSaysSoOnce) {
  auto* hint = MakeHint(0.1f, 0.05f, 0.2f, 100);
  for (int i = 0; i < 4; ++i) Frame();
  TutorialCustomAnimation::Disable();
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  Sample frozen{handImage->color.a, lineImage->color.a, sizerRT->sizeDelta.y};
  for (int i = 0; i < 60; ++i) {
    Sample now = Frame();
    EXPECT_EQ(now.hand, frozen.hand);
    EXPECT_EQ(now.length, frozen.length);
  }
  world.DestroyImmediate(hint->gameObject());

  LogCapture log;
  auto* broken = MakeHint(0.1f, 0.05f, 0.2f, 100);
  broken->handImage = nullptr;
  for (int i = 0; i < 30; ++i) world.Frame(kFrame);
  EXPECT_EQ(log.Count(LogLevel::Error, "TutorialCustomAnimation on \"TutorialHint\": handImage is not set; no hint"), 1);
  EXPECT_EQ(sizerRT->sizeDelta.y, 55) << "nothing moves";
}

// Level 1 played through a whole session with the game's assets.
class LevelOne : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionSetup setup;
    setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
    setup.level = 1;
    std::string error;
    bool badValue = false;
    ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
  }
  // The level's hint, found once it is loaded (inactive ones too).
  void FindHint() {
    hint = session.world().FindObjectOfType<TutorialCustomAnimation>(true);
    ASSERT_NE(hint, nullptr) << "level 1 shows a new player where to press";
  }
  float Hand() const { return hint->handImage->color.a; }
  // Presses land on the ledge, where the level's hint points.
  void Step(bool held) { session.Step(kFrame, held, Vector2(682, 440)); }
  std::vector<GameObject*> Copies() {
    std::vector<GameObject*> copies;
    if (GameObject* pool = session.world().Find("VFXPool"))
      for (const auto& child : pool->children())
        if (child->IsAlive()) copies.push_back(child.get());
    return copies;
  }

  Session session;
  TutorialCustomAnimation* hint = nullptr;
};

TEST_F(LevelOne, TheHintLoopsUntilTheFirstPressThenTheDigRaisesSandyDustThatClearsAway) {
  Step(false);
  FindHint();
  // Two whole cycles: the hand comes, goes and comes again.
  float peak = 0;
  int fades = 0;
  float last = Hand();
  for (int i = 0; i < 320; ++i) {
    Step(false);
    peak = std::max(peak, Hand());
    if (last > 0.5f && Hand() <= 0.5f) ++fades;
    last = Hand();
  }
  EXPECT_EQ(peak, 1.0f);
  EXPECT_GE(fades, 2) << "the hint repeats";
  EXPECT_TRUE(hint->gameObject()->activeInHierarchy());

  for (int i = 0; i < 10; ++i) Step(true);
  EXPECT_FALSE(hint->gameObject()->activeSelf()) << "the first press that digs ends the hint";
  auto dust = Copies();
  ASSERT_FALSE(dust.empty()) << "digging raises dust";
  for (GameObject* d : dust) EXPECT_EQ(d->name, "GroundDustCommon(Clone)") << "level 1 is a daylight level";
  for (int i = 0; i < 120; ++i) Step(false);
  EXPECT_TRUE(Copies().empty()) << "the dust clears away by itself";
  EXPECT_FALSE(hint->gameObject()->activeSelf()) << "nothing turns the hint on again";
}

TEST_F(LevelOne, APressHeldFromTheFirstFrameEndsTheHintBeforeTheHandShows) {
  Step(true);  // the session's first step loads the level
  FindHint();
  const float before = Hand();
  // The hint goes with the first ground the press carves, a frame or two into the dig.
  int frames = 0;
  while (hint->gameObject()->activeSelf() && frames < 10) Step(true), ++frames;
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  EXPECT_LE(frames, 5);
  EXPECT_LT(Hand(), 0.25f) << "gone before the hand faded in";
  EXPECT_EQ(before, 0.0f);
  for (int i = 0; i < 60; ++i) Step(true);
  EXPECT_LT(Hand(), 1.0f) << "the hand never faded in";
}

}  // namespace
