// Refused animation files: each gives one line naming the file and the field, and a refused
// controller leaves the Animator a plain parameter store.
#include "animation/AnimationTestKit.h"
#include "engine/SceneFile.h"

using namespace anim_test;

namespace {

// One refused file and the line expected for it. The pointers are not owned, so built texts must
// live in objects that last as long as the tests. An empty `where` leaves only the file name to be
// checked at the front, and `what` then carries the rest.
struct ErrorCase {
  const char* name;
  const char* text;
  const char* where;  // what follows "<file>: " in the line
  const char* what;   // a part of the rest
};

// GoogleTest prints a parameter through this operator; without it, a failing case would be shown
// as the raw bytes of its pointers.
std::ostream& operator<<(std::ostream& os, const ErrorCase& c) { return os << c.name; }

// Nested(3) gives "[[[]]]". The brackets balance, so the depth is the only thing for the JSON
// reader to object to.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// A clip whose one bone has `n` rotation keys. The times are i * 0.001, so for 513 keys they rise
// from 0 to 0.512, inside the length of 1, and neither the order check nor the range check can
// answer in place of the count.
std::string ManyKeys(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += (i ? ", [" : "[") + std::to_string(i * 0.001) + ", 0, 0, 0]";
  return R"({"length": 1, "bones": {"Head": {"rotation": [)" + keys + "]}}}";
}

// Each case is a test of its own with a new fixture, so every "Bad.clip.json" is written to a
// fresh assets folder.
class ClipErrorTest : public AnimationTest, public ::testing::WithParamInterface<ErrorCase> {};

// One key over the limit of 512. This string and the next must stay above kClipCases: the table
// takes their c_str() while it is initialised, and objects in one source file are initialised in
// order of definition.
const std::string kManyKeys = ManyKeys(513);
// 100 arrays inside the outer object, well over the limit of 64. The expected line names no field,
// only the file.
const std::string kDeep = R"({"length": 1, "bones": )" + Nested(100) + "}";

// `where` spells the way to the field from the outside in, with keys and events counted from 0: in
// "KeysOutOfOrder" the key at 0.2 is blamed, which is key 1, not the one at 0.5 before it. The
// range for key and event times ends at the clip's own length, hence "0..1" for a clip of length
// 1.
const ErrorCase kClipCases[] = {
    {"NotJson", "{\"length\": 1,", "", "not valid JSON"},
    {"NotAnObject", "[1, 2]", "", "expected a clip (an object)"},
    {"UnknownKey", R"({"length": 1, "speed": 2})", "", "unknown key \"speed\""},
    {"NoLength", R"({"loop": true})", "", "missing key \"length\""},
    {"NegativeLength", R"({"length": -1})", "\"length\": ", "expected a number in 0.01..600, got -1"},
    {"HugeLength", R"({"length": 1e30})", "\"length\": ", "expected a number in 0.01..600, got 1e+30"},
    {"LoopNotBool", R"({"length": 1, "loop": 1})", "", "\"loop\": expected true or false"},
    {"KeyAfterTheEnd", R"({"length": 1, "bones": {"Head": {"rotation": [[2, 0, 0, 0]]}}})",
     "\"bones\": bone \"Head\": \"rotation\": key 0: ", "expected a number in 0..1, got 2"},
    {"KeyShort", R"({"length": 1, "bones": {"Head": {"rotation": [[0, 1, 2]]}}})",
     "\"bones\": bone \"Head\": \"rotation\": key 0: ", "expected a key [time, x, y, z]"},
    {"AngleOutOfRange", R"({"length": 1, "bones": {"Head": {"rotation": [[0, 1e9, 0, 0]]}}})",
     "\"bones\": bone \"Head\": \"rotation\": key 0: ", "expected a number in -3600..3600"},
    {"OffsetOutOfRange", R"({"length": 1, "bones": {"Pelvis": {"position": [[0, 0, 500, 0]]}}})",
     "\"bones\": bone \"Pelvis\": \"position\": key 0: ", "expected a number in -100..100, got 500"},
    {"KeysOutOfOrder", R"({"length": 1, "bones": {"Head": {"rotation": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}})",
     "\"bones\": bone \"Head\": \"rotation\": key 1: ", "key times must increase"},
    {"NoKeys", R"({"length": 1, "bones": {"Head": {"rotation": []}}})", "\"bones\": bone \"Head\": \"rotation\": ",
     "at least one key"},
    {"TooManyKeys", kManyKeys.c_str(), "\"bones\": bone \"Head\": \"rotation\": ", "too many keys [time, x, y, z]: 513 (at most 512)"},
    {"UnknownTrackKey", R"({"length": 1, "bones": {"Head": {"scale": [[0, 1, 1, 1]]}}})", "\"bones\": bone \"Head\": ",
     "unknown key \"scale\""},
    {"BadBoneName", R"({"length": 1, "bones": {"Arm/L": {"rotation": [[0, 0, 0, 0]]}}})", "\"bones\": bone \"Arm/L\": ",
     "may only hold"},
    {"UnknownOperation", R"({"length": 1, "events": [{"time": 0.5, "operation": "Explode"}]})",
     "\"events\": event 0: \"operation\": ", "unknown operation \"Explode\""},
    {"EventAfterTheEnd", R"({"length": 1, "events": [{"time": 3, "operation": "AnimationStep"}]})",
     "\"events\": event 0: \"time\": ", "expected a number in 0..1, got 3"},
    {"EventWithoutOperation", R"({"length": 1, "events": [{"time": 0.5}]})", "\"events\": event 0: ",
     "missing key \"operation\""},
    {"DeepNesting", kDeep.c_str(), "", "arrays and objects nest more than 64 deep"},
    {"KeyTwice", R"({"length": 1, "length": 2})", "", "key \"length\" appears twice"},
};

TEST_P(ClipErrorTest, IsRefusedWithOneLineNamingTheFileAndField) {
  const ErrorCase& c = GetParam();
  Write("animation/Bad.clip.json", c.text);
  std::string error;
  EXPECT_EQ(AnimationLibrary::GetClip("animation/Bad.clip.json", error), nullptr);
  std::string prefix = std::string("animation/Bad.clip.json: ") + c.where;
  // rfind with position 0 can only match at the very start, so this is a "starts with" test that
  // does not search the rest of the line.
  EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
  // `what` may stand anywhere after that, so a case can quote just the telling part, such as "may
  // only hold".
  EXPECT_NE(error.find(c.what), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ClipErrorTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Controllers, over one good clip that keys UpperArm.L.
class ControllerErrorTest : public AnimationTest, public ::testing::WithParamInterface<ErrorCase> {};

// Builds a controller around the part under test. The default head declares one parameter of each
// type, so a case can name one of the wrong type: "K" as a trigger, or "V" as a blend. A
// replacement head must keep its trailing comma, because "bones" follows directly.
std::string Controller(const std::string& states, const std::string& transitions = "[]",
                       const std::string& head = R"("parameters": {"Go": "trigger", "K": "float", "V": "int"},)") {
  // The initial state is fixed to "A", so a `states` text without an "A" is itself a case:
  // "UnknownInitialState".
  return "{" + head + R"( "bones": ["UpperArm.L"], "clips": {"Ok": "animation/Ok.clip.json"}, "initial": "A",
    "states": )" + states + R"(, "transitions": )" + transitions + "}";
}

// The first state must be "A" to satisfy the fixed initial state; the others are S1, S2 and so on.
// For 65 the last is S64, and the number of states is the only thing wrong.
std::string ManyStates(int n) {
  std::string states;
  // The first round opens the object with "{" and later ones put a comma in front; the closing
  // brace is added in the return.
  for (int i = 0; i < n; ++i) states += (i ? ", \"" : "{\"") + (i ? "S" + std::to_string(i) : std::string("A")) + "\": {\"motion\": \"Ok\"}";
  return Controller(states + "}");
}

// kControllerCases refers to these texts by index, so a new one belongs at the end, or every later
// index must move. The text at index 9 nests four "variants" motions and puts the clip at the
// fifth level, one past the limit. The last text is written out in full because Controller()
// always names the clip "Ok", and this one needs "Tail".
const std::string kCases[] = {
    Controller(R"({"A": {"motion": "Ok"}})", R"([{"trigger": "Go", "to": "Runn"}])"),
    Controller(R"({"A": {"motion": "Ok"}})", R"([{"trigger": "ToJump", "to": "A"}])"),
    Controller(R"({"A": {"motion": "Ok"}})", R"([{"trigger": "K", "to": "A"}])"),
    Controller(R"({"A": {"motion": "Ok"}})", R"([{"from": ["B"], "trigger": "Go", "to": "A"}])"),
    Controller(R"({"A": {"motion": "Ok"}})", R"([{"trigger": "Go", "to": "A", "fade": 20}])"),
    Controller(R"({"A": {"motion": {"variants": "Varient", "choices": [[1, "Ok"]]}}})"),
    Controller(R"({"A": {"motion": {"blend": "V", "points": [[0, "Ok"]]}}})"),
    Controller(R"({"A": {"motion": "Rn"}})"),
    Controller(R"({"A": {"motion": {"blend": "K", "points": [[1, "Ok"], [0, "Ok"]]}}})"),
    Controller(R"({"A": {"motion": {"variants": "V", "choices": [[1, {"variants": "V", "choices": [[1, {"variants": "V", "choices": [[1, {"variants": "V", "choices": [[1, "Ok"]]}]]}]]}]]}}})"),
    Controller(R"({"A": {"motion": "Ok", "speed": -1}})"),
    Controller(R"({"A": {"motion": {"clip": "Ok", "variants": "V"}}})"),
    Controller(R"({"B": {"motion": "Ok"}})"),
    ManyStates(65),
    Controller(R"({"A": {"motion": "Ok"}})", "[]", R"("parameters": {"Go": "bool"},)"),
    R"({"bones": ["UpperArm.L"], "clips": {"Tail": "animation/Tail.clip.json"}, "initial": "A",
        "states": {"A": {"motion": "Tail"}}})",
};

// Must come after kCases, whose strings have to be constructed before c_str() is taken here. In
// "ClipKeysAnUnknownBone" the clip file itself is good; what is refused is its use by a controller
// whose "bones" do not list "Tail", so the line points at the state's motion and not at "clips".
const ErrorCase kControllerCases[] = {
    {"UnknownTargetState", kCases[0].c_str(), "\"transitions\": transition 0: \"to\": ", "unknown state \"Runn\""},
    {"UnknownTrigger", kCases[1].c_str(), "\"transitions\": transition 0: \"trigger\": ", "unknown trigger \"ToJump\""},
    {"FloatAsTrigger", kCases[2].c_str(), "\"transitions\": transition 0: \"trigger\": ", "\"K\" is not a trigger"},
    {"UnknownSourceState", kCases[3].c_str(), "\"transitions\": transition 0: \"from\": ", "unknown state \"B\""},
    {"FadeOutOfRange", kCases[4].c_str(), "\"transitions\": transition 0: \"fade\": ", "expected a number in 0..10, got 20"},
    {"UnknownParameter", kCases[5].c_str(), "\"states\": state \"A\": \"motion\": \"variants\": ",
     "unknown parameter \"Varient\""},
    {"BlendOnAnInt", kCases[6].c_str(), "\"states\": state \"A\": \"motion\": \"blend\": ", "must be a float"},
    {"UnknownClip", kCases[7].c_str(), "\"states\": state \"A\": \"motion\": ", "unknown clip \"Rn\""},
    {"BlendPointsBackwards", kCases[8].c_str(), "\"states\": state \"A\": \"motion\": \"points\": [1]: ",
     "blend points must increase"},
    {"MotionsTooDeep", kCases[9].c_str(), "\"states\": state \"A\": \"motion\": ", "nest deeper than 4 levels"},
    {"NegativeSpeed", kCases[10].c_str(), "\"states\": state \"A\": \"speed\": ", "expected a number in 0..100"},
    {"TwoKindsOfMotion", kCases[11].c_str(), "\"states\": state \"A\": \"motion\": ", "exactly one of"},
    {"UnknownInitialState", kCases[12].c_str(), "\"initial\": ", "unknown state \"A\""},
    {"TooManyStates", kCases[13].c_str(), "\"states\": ", "too many states: 65 (at most 64)"},
    {"BadParameterType", kCases[14].c_str(), "\"parameters\": parameter \"Go\": ", "expected \"trigger\", \"int\" or \"float\""},
    {"ClipKeysAnUnknownBone", kCases[15].c_str(), "\"states\": state \"A\": \"motion\": ", "keys unknown bone \"Tail\""},
};

TEST_P(ControllerErrorTest, IsRefusedWithOneLineNamingTheFileAndField) {
  const ErrorCase& c = GetParam();
  // Both clips are valid and written for every case, so a refusal can only come from the
  // controller text.
  Write("animation/Ok.clip.json", HoldClip(10));
  Write("animation/Tail.clip.json", HoldClip(10, "Tail"));
  Write("animation/Bad.controller.json", c.text);
  std::string error;
  // The controller reader reports through the same kind of error string as the clip reader, so the
  // checks below are those of the clip cases.
  EXPECT_EQ(AnimationLibrary::GetController("animation/Bad.controller.json", error), nullptr);
  std::string prefix = std::string("animation/Bad.controller.json: ") + c.where;
  EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
  EXPECT_NE(error.find(c.what), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// The instance name "Cases" may be used again, since the fixture's name is also part of the full
// test name.
INSTANTIATE_TEST_SUITE_P(Cases, ControllerErrorTest, ::testing::ValuesIn(kControllerCases),
                         [](const auto& info) { return std::string(info.param.name); });

using FileErrorTest = AnimationTest;

TEST_F(FileErrorTest, OnlySmallRegularFilesInsideTheAssetsFolderAreRead) {
  // A directory under a clip's name: the path exists and is well formed, so the refusal has to
  // come from the kind of file.
  std::filesystem::create_directories(assets / "animation/Folder.clip.json");
  // One byte over the limit, all spaces. Were the size not checked first, the text would be
  // refused as invalid JSON, with another message.
  Write("animation/Big.clip.json", std::string(AnimationLimits::kFileBytes + 1, ' '));
  struct Case {
    const char* path;
    const char* what;
  } cases[] = {
      {"animation/Folder.clip.json", "animation/Folder.clip.json: is a folder, not a regular file"},
      {"animation/Big.clip.json", "animation/Big.clip.json: the file is larger than 1048576 bytes"},
      {"animation/Missing.clip.json", "animation/Missing.clip.json: cannot open the file"},
      {"../outside.clip.json", "animation file \"../outside.clip.json\": a path inside the assets folder"},
      {"/etc/passwd", "animation file \"/etc/passwd\": a path inside the assets folder"},
  };
  // The first three paths are well formed and the line begins with the path itself. The last two
  // are refused for how the path is written, and the line begins with "animation file" and the
  // quoted path.
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(AnimationLibrary::GetClip(c.path, error), nullptr) << c.path;
    EXPECT_EQ(error.rfind(c.what, 0), 0u) << error;
  }
}

TEST_F(FileErrorTest, AControllerNamingABadClipFileIsRefusedWithTheClipsLine) {
  Write("animation/Broken.clip.json", R"({"length": 0})");
  Write("animation/C.controller.json", R"({"bones": ["Head"], "clips": {"B": "animation/Broken.clip.json"},
    "initial": "A", "states": {"A": {"motion": "B"}}})");
  std::string error;
  // The whole line is compared, to show how messages nest: the controller's file and field come
  // first, then the clip's key, then the clip's own line unchanged.
  EXPECT_EQ(AnimationLibrary::GetController("animation/C.controller.json", error), nullptr);
  EXPECT_EQ(error, "animation/C.controller.json: \"clips\": clip \"B\": animation/Broken.clip.json: \"length\": "
                   "expected a number in 0.01..600, got 0");
}

// The two characters share one bad file, so the test covers both what an Animator still does
// without a graph and how often the refusal is logged.
TEST_F(FileErrorTest, ARefusedControllerLeavesAPlainParameterStoreAndLogsOnce) {
  Write("animation/Bad.controller.json", R"({"initial": "Nowhere", "states": {}})");
  Character("animation/Bad.controller.json");
  // Character() overwrites `animator`, so the first one is kept here before the second is made.
  Animator* first = animator;
  // Bone() searches below the current `animator`, so it too has to run before the second
  // Character() call.
  GameObject* rest = Bone("UpperArm.L");
  Character("animation/Bad.controller.json");
  // The file declares neither of these names; without a graph the Animator still takes and returns
  // them.
  first->SetTrigger("ToRun");
  first->SetFloat("SpeedK", 0.5f);
  Play(0.5f);
  EXPECT_FALSE(first->HasGraph());
  EXPECT_EQ(first->CurrentStateName(), "");
  // With a graph, a transition would use the trigger up; here it is still set after half a second
  // of frames.
  EXPECT_TRUE(first->IsTriggerSet("ToRun")) << "nothing consumes it";
  EXPECT_EQ(first->GetFloat("SpeedK"), 0.5f);
  // BuildRig sets only positions, so an identity rotation means that no clip has posed the bone.
  EXPECT_EQ(rest->transform().localRotation(), Math::Identity);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "two characters, one bad file, one line";
  // The file also names an unknown initial state, but the empty "states" is what gets reported.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "animation/Bad.controller.json: \"states\": expected at least one state"));
}

// Characters without their controller never land a blow, so a fight arena waits for ever: the
// file naming a refused controller or clip is itself refused, with the animation file's line.
TEST_F(FileErrorTest, AFileNamingARefusedControllerOrClipIsRefusedWithItsLine) {
  Write("animation/Bad.controller.json", R"({"initial": "Nowhere", "states": {}})");
  Write("animation/Broken.clip.json", R"({"length": 0})");
  // A length alone makes a valid clip, so the accepted cases need no bones, and the controller
  // below can leave out its "bones" list.
  Write("animation/Hold.clip.json", R"({"length": 1})");
  Write("animation/Good.controller.json", R"({"clips": {"H": "animation/Hold.clip.json"}, "initial": "A",
    "states": {"A": {"motion": "H"}}})");
  // A scene of one object with one component and one field. The arguments go into the JSON
  // unescaped, so they must not hold quotes or backslashes.
  auto scene = [](const std::string& type, const std::string& field, const std::string& file) {
    return R"({"objects": [{"name": "Hero", "components": [{"type": ")" + type + R"(", "fields": {")" + field +
           R"(": ")" + file + R"("}}]}]})";
  };
  struct Case {
    std::string text;
    std::string error;  // "" when the file reads
  };
  // Refused references come first, then the ones that read. An empty "controller" counts as no
  // reference and is accepted, not looked up as a file.
  const Case cases[] = {
      {scene("Animator", "controller", "animation/Bad.controller.json"),
       "level.json: object \"Hero\": component \"Animator\": animation/Bad.controller.json: \"states\": expected at "
       "least one state"},
      {scene("Animator", "controller", "animation/Gone.controller.json"),
       "level.json: object \"Hero\": component \"Animator\": animation/Gone.controller.json: cannot open the file"},
      {scene("Animator", "controller", "../Good.controller.json"),
       "level.json: object \"Hero\": component \"Animator\": animation file \"../Good.controller.json\": a path "
       "inside the assets folder may only hold letters, digits, '_', '-', '.' and '/' (no \"..\")"},
      {scene("Animation", "clip", "animation/Broken.clip.json"),
       "level.json: object \"Hero\": component \"Animation\": animation/Broken.clip.json: \"length\": expected a "
       "number in 0.01..600, got 0"},
      {scene("Animator", "controller", "animation/Good.controller.json"), ""},
      {scene("Animation", "clip", "animation/Hold.clip.json"), ""},
      {scene("Animator", "controller", ""), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is read straight from memory; "level.json" is only the name put at the front of the
    // error line.
    SceneReadResult read = SceneReader::ReadText(c.text, "level.json");
    EXPECT_EQ(read.error, c.error);
    // Roots are empty exactly when an error is expected: a refused file yields no half-built
    // objects, and an accepted one yields its object.
    EXPECT_EQ(read.roots.empty(), !c.error.empty());
  }
  // Checked once after all the reads, so a single logged error in any case fails here. This
  // differs from an Animator in a running World, which logs the refusal itself.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << "the reader's line is the caller's to log";
}

}  // namespace
