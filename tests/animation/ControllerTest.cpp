// The state graph: trigger transitions, variants, speed parameters, blends and cross-fades, read
// off one bone whose angle says which clip shows.
#include "animation/AnimationTestKit.h"

using namespace anim_test;

namespace {

// Each clip holds UpperArm.L at its own angle: Stand 0, Walk 10, V1..V3 21..23, Slow 40.
// "Walk" carries a mark at 0.5 s so restarts can be seen; "Pace" walks at SpeedK.
const char* kGraph = R"({
  // a comment, as scene files allow
  "parameters": {"Go": "trigger", "Stop": "trigger", "Pick": "trigger", "PickF": "trigger", "Pace": "trigger", "Mix": "trigger",
                 "Variant": "int", "IdleVariant": "float", "SpeedK": "float"},
  "bones": ["UpperArm.L", "Pelvis"],
  "clips": {"Stand": "animation/Stand.clip.json", "Walk": "animation/Walk.clip.json",
            "V1": "animation/V1.clip.json", "V2": "animation/V2.clip.json", "V3": "animation/V3.clip.json",
            "Slow": "animation/Slow.clip.json"},
  "initial": "Stand",
  "states": {
    "Stand": {"motion": "Stand"},
    "Walk": {"motion": "Walk"},
    "Pick": {"motion": {"variants": "Variant", "choices": [[1, "V1"], [2, "V2"], [3, "V3"]]}},
    "PickByFloat": {"motion": {"variants": "IdleVariant", "choices": [[1, "V1"], [2, "V2"], [3, "V3"]]}},
    "Pace": {"motion": {"clip": "Walk", "speedParameter": "SpeedK"}},
    "Mix": {"motion": {"blend": "SpeedK", "points": [[0, "Stand"], [1, "Slow"]]}}
  },
  "transitions": [
    {"trigger": "Go", "to": "Walk", "fade": 0},
    {"from": ["Walk"], "trigger": "Stop", "to": "Stand", "fade": 0.2},
    {"trigger": "Pick", "to": "Pick"},
    {"trigger": "PickF", "to": "PickByFloat"},
    {"trigger": "Pace", "to": "Pace"},
    {"trigger": "Mix", "to": "Mix"}
  ]
})";

// Runs one character on the small graph above. Nearly every clip holds the arm at its own angle,
// so the bone's angle tells which clip shows and, in a blend or fade, how much of each.
class ControllerTest : public AnimationTest {
 protected:
  // The files go into the scratch folder that the base SetUp creates, so it must run first, and
  // they must exist before the frame that starts the animator.
  void SetUp() override {
    AnimationTest::SetUp();
    Write("animation/Stand.clip.json", HoldClip(0));
    // The extra text starts with a comma because HoldClip inserts it just before the clip's
    // closing brace.
    Write("animation/Walk.clip.json",
          HoldClip(10, "UpperArm.L", 1.0f, R"(, "events": [{"time": 0.5, "operation": "AnimationStep"}])"));
    Write("animation/V1.clip.json", HoldClip(21));
    Write("animation/V2.clip.json", HoldClip(22));
    Write("animation/V3.clip.json", HoldClip(23));
    Write("animation/Slow.clip.json", HoldClip(40));
    Write("animation/Graph.controller.json", kGraph);
    Character("animation/Graph.controller.json");
    world.Frame(1.0f / 60.0f);
  }
};

TEST_F(ControllerTest, TheControllerBindsAndStartsInItsInitialState) {
  // The graph can fail without a log line, so the message checks for an empty log before indexing
  // it.
  ASSERT_TRUE(animator->HasGraph()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  EXPECT_EQ(animator->CurrentStateName(), "Stand");
  // The graph lists two bones, UpperArm.L and Pelvis. The rig's other bones are not counted as
  // bound.
  EXPECT_EQ(animator->BoundBoneCount(), 2);
  EXPECT_TRUE(animator->MissingBones().empty());
}

TEST_F(ControllerTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
  animator->SetTrigger("Go");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  EXPECT_FALSE(animator->IsTriggerSet("Go")) << "a transition consumes its trigger";
  EXPECT_NEAR(AngleX("UpperArm.L"), 10.0f, 0.01f) << "no fade: the new clip shows at once";
  Play(0.3f);
  // The frame that enters the state already advances it by 1/60 s, and 18 more frames add 0.3 s. A
  // second entry would have put the time back near zero.
  EXPECT_NEAR(animator->StateTime(), 0.3f + 1.0f / 60.0f, 1e-3f) << "the state was not entered again";
}

TEST_F(ControllerTest, ATransitionFromNamedStatesWaitsUntilTheGraphIsInOne) {
  animator->SetTrigger("Stop");  // only from Walk
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Stand");
  EXPECT_TRUE(animator->IsTriggerSet("Stop")) << "an unmatched trigger stays set";
  animator->SetTrigger("Go");
  // Two frames leave room for Stop to fire after Walk has been entered. The 0.2 s fade to Stand is
  // still running at the check, so the current state is the one being faded to.
  world.Frame(1.0f / 60.0f);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Stand") << "Go, then the waiting Stop, both fired";
  EXPECT_FALSE(animator->IsTriggerSet("Stop"));
}

TEST_F(ControllerTest, ARepeatedTriggerRestartsTheStateAndItsMarks) {
  animator->SetTrigger("Go");
  Play(0.4f);
  animator->SetTrigger("Go");
  Play(0.4f);
  // The 0.8 s played in all would have crossed the mark without the restart. The next 0.2 s brings
  // the restarted state to 0.6 s, past it.
  EXPECT_EQ(probe->Count("AnimationStep"), 0) << "restarted at 0.4 s, so the 0.5 s mark was never reached";
  EXPECT_NEAR(animator->StateTime(), 0.4f, 1e-3f);
  Play(0.2f);
  EXPECT_EQ(probe->Count("AnimationStep"), 1);
  // Counts how often the trigger was set, including the times a transition has since consumed it.
  EXPECT_EQ(animator->TriggerCount("Go"), 2);
}

// When both fire in one frame, the later one decides the final state. The second half swaps the
// order, so the order of the transitions in the graph file cannot explain both results.
TEST_F(ControllerTest, TriggersSetInOneFrameFireInTheOrderTheyWereSet) {
  animator->SetTrigger("Pick");
  animator->SetTrigger("Go");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  animator->SetTrigger("Go");
  animator->SetTrigger("Pick");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Pick");
}

TEST_F(ControllerTest, AVariantIsPickedByTheParameterWhenTheStateIsEntered) {
  struct Case {
    const char* parameter;
    float value;
    float angle;
  } cases[] = {{"Variant", 1, 21}, {"Variant", 3, 23}, {"Variant", 2, 22}, {"Variant", 9, 23},
               {"IdleVariant", 2.0f, 22}, {"IdleVariant", 1.2f, 21}, {"IdleVariant", 2.7f, 23}};
  // A value that is not listed takes the nearest choice: 1.2 gives V1 at 21, 2.7 gives V3 at 23,
  // and 9 also ends at V3.
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.parameter) + " = " + std::to_string(c.value));
    // The two parameters have different types, so each needs its own setter, and each drives its
    // own state through its own trigger.
    if (std::string(c.parameter) == "Variant") {
      animator->SetInteger(c.parameter, static_cast<int>(c.value));
      animator->SetTrigger("Pick");
    } else {
      animator->SetFloat(c.parameter, c.value);
      animator->SetTrigger("PickF");
    }
    // One frame is enough because these transitions name no fade and the new clip shows at once.
    world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(AngleX("UpperArm.L"), c.angle, 0.01f);
  }
  // The choice holds while the state plays, whatever the parameter does meanwhile.
  animator->SetInteger("Variant", 2);
  // Entered with 2, then changed to 3 while playing: the arm must stay at V2's 22 until the state
  // is entered again.
  animator->SetTrigger("Pick");
  world.Frame(1.0f / 60.0f);
  animator->SetInteger("Variant", 3);
  Play(0.2f);
  EXPECT_NEAR(AngleX("UpperArm.L"), 22.0f, 0.01f);
}

TEST_F(ControllerTest, SpeedKScalesHowFastTheClipPlays) {
  struct Case {
    float speedK;
    int marks;  // 1.1 s of frames plays 1.1 x SpeedK s of the 1 s clip, marked at 0.5 s
  } cases[] = {{0.0f, 0}, {0.4f, 0}, {0.5f, 1}, {1.0f, 1}, {2.0f, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.speedK);
    probe->calls.clear();
    animator->SetFloat("SpeedK", c.speedK);
    // Entering the state again restarts the clip, so no case inherits the clip time of the one
    // before.
    animator->SetTrigger("Pace");
    Play(1.1f);
    EXPECT_EQ(probe->Count("AnimationStep"), c.marks);
  }
}

TEST_F(ControllerTest, ABlendWeighsItsClipsByTheParameter) {
  // Sent once for all the values: unlike a variant, a blend reads its parameter on every frame.
  animator->SetTrigger("Mix");
  // Weights are linear between Stand at 0 and Slow at 40, so 0.25 gives 10 degrees. A value past
  // the last point, such as 3, stays at 40.
  for (auto [speedK, angle] : {std::pair{0.0f, 0.0f}, {0.5f, 20.0f}, {0.25f, 10.0f}, {1.0f, 40.0f}, {3.0f, 40.0f}}) {
    animator->SetFloat("SpeedK", speedK);
    world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(AngleX("UpperArm.L"), angle, 0.05f) << "SpeedK " << speedK;
  }
}

TEST_F(ControllerTest, ACrossFadeIsHalfwayAtHalfItsDuration) {
  // Walk has to be playing first, because Stop leads only from there.
  animator->SetTrigger("Go");
  Play(0.5f);
  ASSERT_NEAR(AngleX("UpperArm.L"), 10.0f, 0.01f);
  animator->SetTrigger("Stop");  // fades 0.2 s to Stand (0)
  // The frame that starts the fade counts towards it, so two frames of 0.05 s are half of 0.2 s
  // and the arm stands midway between 10 and 0.
  Play(0.1f, 0.05f);
  EXPECT_NEAR(AngleX("UpperArm.L"), 5.0f, 0.05f);
  Play(0.1f, 0.05f);
  EXPECT_NEAR(AngleX("UpperArm.L"), 0.0f, 0.01f);
}

TEST_F(ControllerTest, ADisabledAnimatorPosesNothingFiresNothingAndKeepsItsParameters) {
  animator->SetTrigger("Go");
  world.Frame(1.0f / 60.0f);
  animator->SetEnabled(false);
  Bone("UpperArm.L")->transform().SetLocalEulerAngles({70, 0, 0});  // the ragdoll moves the limb
  animator->SetInteger("Variant", 3);
  animator->SetTrigger("Pick");
  // Two seconds of Walk would have crossed its 0.5 s mark and put the arm back to 10 degrees, so
  // either effect would show if the disabled animator still ran.
  Play(2.0f);
  EXPECT_EQ(probe->calls.size(), 0u);
  EXPECT_NEAR(AngleX("UpperArm.L"), 70.0f, 0.01f);
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  EXPECT_TRUE(animator->IsTriggerSet("Pick"));
  EXPECT_EQ(animator->GetInteger("Variant"), 3);
  animator->SetEnabled(true);
  // Both the trigger and Variant were set while disabled; the first enabled frame uses them
  // together and enters V3 at 23.
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Pick") << "the kept trigger fires once enabled again";
  EXPECT_NEAR(AngleX("UpperArm.L"), 23.0f, 0.01f);
}

// Sets a trigger in Update and reads the posed arm in LateUpdate of the same frame.
class FrameOrderProbe : public Component {
 public:
  // The test fills in both pointers before the first frame, since LateUpdate dereferences the arm
  // every frame.
  Animator* animator = nullptr;
  GameObject* arm = nullptr;
  bool fire = false;
  // Starts at a value that no clip in the graph holds, so a LateUpdate that never ran cannot pass
  // for a pose.
  float seenInLateUpdate = -1.0f;
  void Update() override {
    // Sets the trigger on every frame while the flag is up, so the test runs just one frame after
    // raising it.
    if (fire) animator->SetTrigger("Go");
  }
  void LateUpdate() override { seenInLateUpdate = arm->transform().localEulerAngles().x; }
};

TEST_F(ControllerTest, TheFramePosesAfterUpdateAndBeforeLateUpdate) {
  auto* probeOrder = animator->gameObject()->AddComponent<FrameOrderProbe>();
  probeOrder->animator = animator;
  probeOrder->arm = Bone("UpperArm.L");
  world.Frame(1.0f / 60.0f);  // Start runs
  probeOrder->fire = true;
  // Had the animator posed before Update or after LateUpdate, the probe would still have read
  // Stand's 0 here instead of Walk's 10.
  world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(probeOrder->seenInLateUpdate, 10.0f, 0.01f) << "this frame's trigger already shows in LateUpdate";
}

TEST_F(ControllerTest, ManyCharactersShareOneLoadedController) {
  GameObject* other = GameObject::Create("Other");
  BuildRig(*other);
  auto* second = other->AddComponent<Animator>();
  second->controller = "animation/Graph.controller.json";
  // The frame in SetUp has already loaded the controller for the first character. The second
  // animator starts only on the next frame, when the file is gone, so it can get its graph only
  // from the shared copy.
  std::filesystem::remove(assets / "animation/Graph.controller.json");  // the cache serves it
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(second->HasGraph());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
