// The shipped character controller and clips: they load cleanly, bind every bone of the rig,
// lead each trigger of the game to its state and clip, mark footfalls and blows, and strike the
// bold poses a phone screen needs (checked on bone positions, facing +z).
#include "animation/AnimationTestKit.h"
#include "engine/JsonText.h"

using namespace anim_test;

namespace {

// The path is relative to the assets folder, so it means the shipped controller only while
// assetsFolder points at the source tree's assets. The fixture gives it to the Animator, and the
// prefab test loads it directly.
const char* kController = "animation/Character.controller.json";

// Runs one character on the shipped content instead of files written by the test. Each test starts
// after one frame, with the graph in its initial state.
class CharacterContentTest : public AnimationTest {
 protected:
  // The base SetUp must run first: it saves the project's real assets folder before pointing it at
  // the scratch one. This override then points it at the source tree before the character's first
  // frame. TearDown deletes only the scratch path kept in `assets`, so the shipped files are never
  // removed.
  void SetUp() override {
    AnimationTest::SetUp();
    ProjectSettings::Current().assetsFolder = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
    Character(kController);
    world.Frame(1.0f / 60.0f);
  }
  // Variant is set before the trigger because a state picks its variant on entry and keeps it
  // while it plays. The wait is 24 frames of 1/60 s.
  void Enter(const std::string& trigger, int variant = 1) {
    animator->SetInteger("Variant", variant);
    animator->SetTrigger(trigger);
    Play(0.4f);  // past every cross-fade
  }
  // World position, so heights and distances of bones under different parents can be compared. The
  // name must exist in the rig, since the lookup result is dereferenced unchecked.
  Vector3 At(const std::string& bone) { return Bone(bone)->transform().position(); }
  // With no current clip this gives an empty string, so a comparison fails with a message instead
  // of dereferencing null.
  std::string ClipFile() { return animator->CurrentClip() ? animator->CurrentClip()->source : ""; }
  // Calls `check` at several moments through one second of the current state.
  template <class F>
  void Through(F check) {
    // Each pass checks first and then plays 1/12 s, which is 5 frames of 1/60 s, so twelve passes
    // cover 60 frames. The first check sees the pose left by Enter, about 0.4 s into the state.
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE("at " + std::to_string(animator->StateTime()) + " s");
      check();
      Play(1.0f / 12.0f);
    }
  }
};

TEST_F(CharacterContentTest, LoadsCleanlyAndBindsEveryBoneOfTheRig) {
  ASSERT_TRUE(animator->HasGraph());
  // The message is evaluated only when the expectation fails, and then at least one line exists to
  // index.
  EXPECT_EQ(log.Lines().size(), 0u) << log.Lines()[0].text;
  // All 15 rig bones must be bound, which catches a bone the controller forgot to list. The next
  // check covers the reverse, a listed name the rig lacks.
  EXPECT_EQ(animator->BoundBoneCount(), static_cast<int>(ContractBones().size()));
  EXPECT_TRUE(animator->MissingBones().empty());
  EXPECT_EQ(animator->CurrentStateName(), "Run") << "a fresh character idles";
}

// The names of every object a prefab file describes (its root and all children).
void CollectNames(const Json& object, std::vector<std::string>& out) {
  // Walks depth first and keeps duplicates, because the caller counts how often each name occurs.
  // Objects without a string name add nothing, but their children are still visited.
  if (object.contains("name") && object["name"].is_string()) out.push_back(object["name"].get<std::string>());
  if (object.contains("children"))
    for (auto& child : object["children"]) CollectNames(child, out);
}

// Bones are found by name, so a missing one cannot be posed and a second object with the same name
// would make the lookup ambiguous. The names come from the controller's own list, not from
// ContractBones.
TEST_F(CharacterContentTest, TheShippedCharacterPrefabsHoldEachBoneOnce) {
  ControllerRef controller = AnimationLibrary::LoadController(kController);
  ASSERT_NE(controller, nullptr);
  for (const char* prefab : {"PlayerCharacter", "EnemyCharacter"}) {
    SCOPED_TRACE(prefab);
    Json document;
    std::string error;
    ASSERT_TRUE(ReadJsonFile(std::string(HOLEWAY_SOURCE_DIR) + "/assets/prefabs/" + prefab + ".json", document, error))
        << error;
    std::vector<std::string> names;
    CollectNames(document, names);
    for (auto& bone : controller->bones)
      EXPECT_EQ(std::count(names.begin(), names.end(), bone), 1) << bone;
  }
}

TEST_F(CharacterContentTest, EachTriggerOfTheGameLeadsToItsStateAndVariantClip) {
  struct Case {
    const char* trigger;
    int variant;
    const char* state;
    const char* clip;
  } cases[] = {
      {"ToWaitRescue", 1, "WaitRescue", "WaitRescue1"}, {"ToFall", 1, "Fall", "Fall"},
      {"ToFly", 1, "Fly", "Fly"},                       {"ToSwim", 1, "Swim", "Swim"},
      {"ToClimb", 1, "Climb", "Climb"},                 {"ToWaitFight", 1, "WaitFight", "WaitFight1"},
      {"ToWaitFight", 2, "WaitFight", "WaitFight2"},    {"ToWaitFight", 3, "WaitFight", "WaitFight3"},
      {"ToFight", 1, "Fight", "Fight1"},                {"ToFight", 2, "Fight", "Fight2"},
      {"ToFight", 3, "Fight", "Fight3"},                {"ToFightWalk", 1, "FightWalk", "FightWalk"},
      {"ToDance", 1, "Dance", "Dance1"},                {"ToDance", 2, "Dance", "Dance2"},
      {"ToDance", 3, "Dance", "Dance3"},                {"ToRun", 1, "Run", "Idle1"},
  };
  // One character goes through all the cases, so each trigger fires from the state the case before
  // left. The repeated rows, such as ToWaitFight with 1, 2 and 3, show that entering a state again
  // picks anew. ToRun comes last and expects Idle1 with SpeedK and IdleVariant never set.
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.trigger) + " with Variant " + std::to_string(c.variant));
    Enter(c.trigger, c.variant);
    EXPECT_EQ(animator->CurrentStateName(), c.state);
    EXPECT_EQ(ClipFile(), std::string("animation/clips/") + c.clip + ".clip.json");
  }
}

TEST_F(CharacterContentTest, RunShowsTheIdleVariantWhileStandingAndRunsWhenMoving) {
  for (int idle = 1; idle <= 4; ++idle) {
    animator->SetFloat("IdleVariant", static_cast<float>(idle));
    animator->SetFloat("SpeedK", 0.0f);
    // ToRun is sent on every pass, even though the state is already Run, so that the state is
    // entered again and takes the new IdleVariant.
    animator->SetTrigger("ToRun");
    Play(0.3f);
    EXPECT_EQ(ClipFile(), "animation/clips/Idle" + std::to_string(idle) + ".clip.json");
  }
  probe->calls.clear();
  // No trigger is sent here: a change of SpeedK alone must switch the clip inside the running
  // state.
  animator->SetFloat("SpeedK", 1.0f);
  Play(0.3f);
  EXPECT_EQ(ClipFile(), "animation/clips/Run.clip.json") << "the same state, moving";
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  // Drops the footfalls of the first 0.3 s so that both counts cover exactly 2 s. Six marks in
  // that window means three footfalls a second.
  probe->calls.clear();
  Play(2.0f);
  int fullSpeed = probe->Count("AnimationStep");
  EXPECT_GE(fullSpeed, 6) << "a footfall mark for each foot, several strides a second";
  animator->SetFloat("SpeedK", 0.6f);
  probe->calls.clear();
  Play(2.0f);
  EXPECT_LT(probe->Count("AnimationStep"), fullSpeed) << "slower running, slower strides";
}

TEST_F(CharacterContentTest, EveryFightVariantLandsABlowEverySixToNineTenthsOfASecond) {
  const char* blows[] = {"AnimationPoint_RightPunch", "AnimationPoint_LeftPunch", "AnimationPoint_RightLegPunch"};
  std::map<std::string, int> used;
  for (int variant = 1; variant <= 3; ++variant) {
    SCOPED_TRACE("Fight" + std::to_string(variant));
    Enter("ToFight", variant);
    const AnimationClip* clip = animator->CurrentClip();
    ASSERT_NE(clip, nullptr);
    std::vector<float> times;
    // Reads the marks from the clip itself instead of playing it. The gaps below rely on the
    // events being in time order; a pair out of order would give a negative gap and fail.
    for (auto& e : clip->events)
      for (const char* b : blows)
        if (e.operation == b) times.push_back(e.time), ++used[b];
    ASSERT_GE(times.size(), 1u);
    for (size_t i = 0; i < times.size(); ++i) {
      // The last blow is measured to the first one of the next loop. A 0.8 s clip with a single
      // blow at 0.3 s gives 0.3 + 0.8 - 0.3 = 0.8, its whole length.
      float gap = i + 1 < times.size() ? times[i + 1] - times[i] : times[0] + clip->length - times[i];
      EXPECT_GE(gap, 0.6f);
      EXPECT_LE(gap, 0.9f);
    }
  }
  for (const char* b : blows) EXPECT_GE(used[b], 1) << b << " is used by some fight clip";
}

TEST_F(CharacterContentTest, PosesAreBoldAtPhoneSize) {
  // Taken anew on each call because the head moves with the pose; 0.12 is added to the head bone's
  // height.
  auto headTop = [&] { return At("Head").y + 0.12f; };
  {
    SCOPED_TRACE("Fall: arms flung up, legs apart");
    Enter("ToFall");
    Through([&] {
      EXPECT_GT(At("Hand.L").y, headTop());
      EXPECT_GT(At("Hand.R").y, headTop());
      // At rest the feet are 0.15 apart, so the legs must clearly spread.
      EXPECT_GT(Math::Distance(At("Foot.L"), At("Foot.R")), 0.35f);
    });
  }
  {
    SCOPED_TRACE("Fly: spread-eagle");
    Enter("ToFly");
    Through([&] {
      // The rest pose has the hands 0.24 apart. Each arm measures 0.37 from shoulder to hand, so
      // arms straight out sideways would reach 0.98.
      EXPECT_GT(Math::Distance(At("Hand.L"), At("Hand.R")), 0.7f);
      EXPECT_GT(Math::Distance(At("Foot.L"), At("Foot.R")), 0.35f);
    });
  }
  {
    SCOPED_TRACE("Swim: horizontal-ish, stroking");
    Enter("ToSwim");
    float lowest = 1e9f, highest = -1e9f;
    Through([&] {
      // The y of a unit up vector is the cosine of the tilt from vertical: 0.5 means 60 degrees
      // from upright, or 30 from flat.
      Vector3 up = Bone("Torso")->transform().up();
      EXPECT_LT(up.y, 0.5f) << "the body lies within 30 degrees of flat";
      // Measured from the head, so movement of the whole body does not count as a stroke. The
      // extreme starting values make the first sample set both ends.
      lowest = std::min(lowest, At("Hand.L").z - At("Head").z);
      highest = std::max(highest, At("Hand.L").z - At("Head").z);
    });
    EXPECT_GT(highest - lowest, 0.4f) << "the arm reaches ahead and pulls back";
  }
  {
    SCOPED_TRACE("Climb: hand over hand");
    Enter("ToClimb");
    // Either hand may be the higher one, but at every sampled moment at least one must be above
    // the head.
    Through([&] { EXPECT_GT(std::max(At("Hand.L").y, At("Hand.R").y), headTop()); });
  }
  {
    SCOPED_TRACE("WaitRescue: waving both arms above the head");
    Enter("ToWaitRescue");
    Through([&] {
      EXPECT_GT(At("Hand.L").y, headTop() - 0.05f);
      EXPECT_GT(At("Hand.R").y, headTop() - 0.05f);
    });
  }
  for (int variant = 1; variant <= 3; ++variant) {
    SCOPED_TRACE("WaitFight" + std::to_string(variant) + ": fists up in a guard");
    Enter("ToWaitFight", variant);
    Through([&] {
      for (const char* hand : {"Hand.L", "Hand.R"}) {
        // An arm hanging straight leaves the hand 0.06 below the torso bone, so reaching 0.2 above
        // it takes a raised or bent arm.
        EXPECT_GT(At(hand).y, At("Torso").y + 0.2f) << hand;
        EXPECT_GT(At(hand).z, At("Torso").z + 0.05f) << hand << " held out in front";
      }
    });
  }
  for (int variant = 1; variant <= 3; ++variant) {
    SCOPED_TRACE("Dance" + std::to_string(variant) + ": big moves");
    Enter("ToDance", variant);
    std::map<std::string, std::pair<float, float>> range;  // lowest and highest y of each hand and foot
    Through([&] {
      for (const char* b : {"Hand.L", "Hand.R", "Foot.L", "Foot.R"}) {
        // The first sample inserts the limb with equal ends; later calls leave the entry alone and
        // the next line widens it.
        auto [it, fresh] = range.emplace(b, std::pair{At(b).y, At(b).y});
        it->second = {std::min(it->second.first, At(b).y), std::max(it->second.second, At(b).y)};
      }
    });
    float widest = 0.0f;
    // One limb with a big enough sweep is enough for a dance to pass.
    for (auto& [bone, r] : range) widest = std::max(widest, r.second - r.first);
    EXPECT_GT(widest, 0.55f) << "a hand or a foot sweeps from low to high";
  }
}

}  // namespace
