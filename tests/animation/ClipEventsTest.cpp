// Clip events: each mark fires once per crossing, across loop wraps and long frame steps, in
// clips that loop and clips that play once, through the Animator and the Animation player.
#include "animation/AnimationTestKit.h"
#include "engine/animation/Animation.h"

using namespace anim_test;

namespace {

class ClipEventsTest : public AnimationTest {
 protected:
  // A controller whose one state plays `clipText`.
  void Start(const std::string& clipText) {
    Write("animation/Marked.clip.json", clipText);
    Write("animation/One.controller.json", R"({
      "parameters": {"Again": "trigger"},
      "bones": ["UpperArm.L"],
      "clips": {"Marked": "animation/Marked.clip.json"},
      "initial": "Play",
      "states": {"Play": {"motion": "Marked"}},
      "transitions": [{"trigger": "Again", "to": "Play"}]
    })");
    Character("animation/One.controller.json");
  }
};

// A 1 s loop marked at 0 (a footfall as the loop starts) and 0.25 s and 0.75 s.
const char* kLoop = R"({"length": 1, "loop": true, "bones": {"UpperArm.L": {"rotation": [[0, 0, 0, 0]]}},
  "events": [{"time": 0.75, "operation": "AnimationPoint_LeftPunch"}, {"time": 0.25, "operation": "AnimationStep"},
             {"time": 0, "operation": "AnimationPoint_RightPunch"}]})";

TEST_F(ClipEventsTest, EachMarkFiresOncePerCrossingWhateverTheFrameStep) {
  struct Case {
    float step;
    float seconds;
    int rightPunches, steps, leftPunches;
  } cases[] = {
      {1.0f / 60.0f, 0.5f, 1, 1, 0},  // 0 on entering, 0.25
      {1.0f / 60.0f, 2.5f, 3, 3, 2},  // two wraps: 0 fires at 0, 1 and 2
      {0.1f, 0.9f, 1, 1, 1},          // coarse frames still cross every mark once
      {2.5f, 2.5f, 3, 3, 2},          // one step over two and a half loops
      {0.25f, 1.0f, 1, 1, 1},         // frames that land exactly on marks
  };
  for (auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " for " + std::to_string(c.seconds) + " s");
    Start(kLoop);
    Play(c.seconds, c.step);
    EXPECT_EQ(probe->Count("AnimationPoint_RightPunch"), c.rightPunches);
    EXPECT_EQ(probe->Count("AnimationStep"), c.steps);
    EXPECT_EQ(probe->Count("AnimationPoint_LeftPunch"), c.leftPunches);
    Destroy(animator->gameObject());
    world.Frame(0.0f);
  }
}

TEST_F(ClipEventsTest, MarksOfALoopFireInTimeOrderAcrossTheWrap) {
  Start(kLoop);
  Play(0.5f, 0.1f);  // 0 and 0.25 behind us
  probe->calls.clear();
  world.Frame(0.7f);  // 0.5 -> 1.2: crosses 0.75 and the wrap (0), stops short of 0.25
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"AnimationPoint_LeftPunch", "AnimationPoint_RightPunch"}));
}

TEST_F(ClipEventsTest, AClipPlayedOnceFiresItsMarksOnceIncludingOneAtItsEnd) {
  Start(R"({"length": 0.5, "loop": false, "bones": {"UpperArm.L": {"rotation": [[0, 0, 0, 0], [0.5, 30, 0, 0]]}},
    "events": [{"time": 0.2, "operation": "AnimationStep"}, {"time": 0.5, "operation": "AnimationPoint_RightLegPunch"}]})");
  Play(3.0f, 0.05f);
  EXPECT_EQ(probe->Count("AnimationStep"), 1);
  EXPECT_EQ(probe->Count("AnimationPoint_RightLegPunch"), 1);
  EXPECT_NEAR(AngleX("UpperArm.L"), 30.0f, 0.01f) << "a finished clip holds its last pose";
  animator->SetTrigger("Again");
  Play(1.0f, 1.0f);  // one step past the whole clip
  EXPECT_EQ(probe->Count("AnimationStep"), 2);
  EXPECT_EQ(probe->Count("AnimationPoint_RightLegPunch"), 2);
}

TEST_F(ClipEventsTest, AnOperationThatDestroysTheCharacterEndsTheFramesMarks) {
  Start(R"({"length": 1, "bones": {"UpperArm.L": {"rotation": [[0, 0, 0, 0]]}},
    "events": [{"time": 0.1, "operation": "Vanish"}, {"time": 0.2, "operation": "AnimationStep"}]})");
  Handle<GameObject> character(animator->gameObject());
  world.Frame(0.5f);  // crosses both marks in one frame
  EXPECT_FALSE(character);
  Play(1.0f);  // and nothing is left that could run
}

TEST_F(ClipEventsTest, TheClipPlayerPlaysOnceOrLoopsAndFiresMarks) {
  Write("animation/Wave.clip.json", R"({"length": 0.5, "loop": false,
    "bones": {"UpperArm.R": {"rotation": [[0, 0, 0, 0], [0.5, -60, 0, 0]]}},
    "events": [{"time": 0.25, "operation": "AnimationStep"}]})");
  GameObject* root = GameObject::Create("Tester");
  BuildRig(*root);
  auto* events = root->AddComponent<EventProbe>();
  auto* player = root->AddComponent<Animation>();
  player->clip = "animation/Wave.clip.json";
  EXPECT_FALSE(player->IsPlaying());
  ASSERT_TRUE(player->Play());
  Play(0.3f, 0.1f);
  EXPECT_TRUE(player->IsPlaying());
  Play(0.3f, 0.1f);
  EXPECT_FALSE(player->IsPlaying()) << "played once, it ends";
  EXPECT_EQ(events->Count("AnimationStep"), 1);
  float x = FindBelow(*root, "UpperArm.R")->transform().localEulerAngles().x;
  EXPECT_NEAR(x > 180 ? x - 360 : x, -60.0f, 0.01f);

  ASSERT_TRUE(player->Play("animation/Wave.clip.json", true));
  Play(2.0f, 0.1f);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(events->Count("AnimationStep"), 5) << "looping: the mark fires each pass";
  EXPECT_FALSE(player->Play("animation/Missing.clip.json"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace
