// Every malformed scene file is refused with one error line that names the file and says what
// was wrong where, and the scenes already loaded stay exactly as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SceneTestTypes.h"
#include "engine/SceneFile.h"
#include "engine/SceneManager.h"

namespace {

// Puts unfit scene files through the real load path and checks how the refusal looks from outside.
// A table pairs stored files with the text expected in the error, and one test walks through it;
// another makes a FIFO, a folder, an oversized file and an overlong path at run time. Nearly all
// cases end in ExpectRefused, which sets up a fresh world with one running object, asks for the
// load in both modes, and then examines the operation, the log and the scene that was there
// before. The overlong path is read directly, as its error line has a different form.
struct MalformedCase {
  const char* file;      // under tests/engine/data/malformed/
  const char* fragment;  // expected in the error line
};

// Fragments are matched as plain substrings, so a row may stop where the rest varies, as after
// "(no file ". The error text goes from the outside in: prefab, object, component, field, item.
// The limit rows sit just past an edge: 3.5e+38 is a little over the largest float, about 3.4e+38,
// and 4294967296 is 2 to the 32nd, which would wrap to a harmless-looking 0 if it were cut down to
// 32 bits before the range check.
const MalformedCase kCases[] = {
    {"bad_json.json", ": not valid JSON: parse error at line 1"},
    {"missing_file.json", ": cannot open the file"},
    {"duplicate_key.json", ": key \"speed\" appears twice in one object (under \"objects\" > \"components\" > \"fields\")"},
    {"unknown_top_key.json", ": unknown key \"objets\" (a scene file has \"objects\" and \"prefabs\")"},
    {"objects_not_array.json", ": \"objects\": expected an array"},
    {"unknown_object_key.json", ": object \"A\": unknown key \"compnents\""},
    {"unknown_component.json", ": object \"A\": component \"Nope\": unknown component type \"Nope\""},
    {"unknown_field.json", ": object \"Ground (1)\": component \"DemoValues\": field \"sped\": unknown field (fields: speed,"},
    {"wrong_type.json", ": object \"Ground (1)\": component \"DemoValues\": field \"speed\": expected a number, got \"big\""},
    {"child_error.json", ": object \"Parent/Child\": component \"DemoValues\": field \"count\": expected a whole number, got 1.5"},
    {"dangling_ref.json", ": object \"A\": component \"DemoLink\": field \"target\": no object with id \"nobody\" in this file"},
    {"ref_wrong_shape.json", "field \"target\": expected an object reference {\"ref\": \"<id>\"} or null, got \"a\""},
    {"bad_array_item.json", "field \"targets\": [1]: \"ref\" must be an object id (a string), got 5"},
    {"component_index.json", "field \"values\": object \"V\" (id \"v\") has no DemoValues component at index 2 (it has 1)"},
    {"missing_component.json", "field \"values\": object \"V\" (id \"v\") has no DemoValues component"},
    {"duplicate_id.json", ": object \"B\": duplicate id \"a\" (also used by object \"A\")"},
    {"unknown_layer.json", ": object \"A\": field \"layer\": unknown layer \"Grund\""},
    {"layer_out_of_range.json", ": object \"A\": field \"layer\": layer number 40 is outside 0..31"},
    {"unknown_tag.json", ": object \"A\": field \"tag\": unknown tag \"Finsh\""},
    {"bad_transform.json", ": object \"A\": field \"transform\": \"position\": expected an array of 3 numbers, got [1,2]"},
    {"unknown_prefab.json", ": object \"A\": field \"prefab\": no prefab \"Ghost\" (no file "},
    {"unsafe_prefab_name.json", "field \"prefab\": prefab name \"../secret\" may only hold letters, digits"},
    {"absolute_prefab_name.json", ": object \"A\": field \"prefab\": prefab name \"/etc/passwd\" may only hold"},
    {"prefab_cycle.json",
     ": prefab \"A\": object \"A/B\": prefab \"B\": object \"B/A\": prefab \"A\" contains itself (A > B > A)"},
    {"shared_prefab_cycle.json", "prefab \"Loop\" contains itself (Loop > Loop)"},
    {"bad_shared_prefab.json", "prefabs/Broken.json: object \"Broken\": component \"DemoValues\": field \"nope\": unknown field"},
    {"bad_override.json", ": object \"Pair\": overrides[0]: prefab object \"Pair\" has no component \"DemoSpinner\""},
    {"overrides_without_prefab.json", ": object \"A\": \"overrides\" only applies to a prefab instance"},
    {"unused_bad_prefab.json", ": prefab \"Unused\": object \"X\": component \"DemoValues\": field \"flag\": expected true or false, got 1"},
    {"prefab_instance_error.json", ": prefab \"Pair\": object \"Pair/X\": component \"DemoLink\": field \"target\": no object with id \"outside\" in this prefab"},
    // Limits: one row per kind of limit.
    {"number_beyond_float.json", "field \"speed\": number 1e+39 is outside the range of a float"},
    {"integer_wraps.json", "field \"count\": number 4294967296 is outside the range of a 32-bit whole number"},
    {"number_beyond_double.json", ": a number beyond the range of a double"},
    {"vector_beyond_float.json", "field \"offset\": [1]: number -1e+39 is outside the range of a float"},
    {"position_beyond_float.json", "field \"transform\": \"position\": [0]: number 3.5e+38 is outside the range of a float"},
    {"curve_key_beyond_float.json", "field \"curve\": curve key [1,1e+300]: number 1e+300 is outside the range of a float"},
    {"layer_number_wraps.json", ": object \"A\": field \"layer\": layer number 4294967296 is outside 0..31"},
    {"enum_out_of_range.json", "field \"mode\": enumeration value 7 is not one of Calm (0), Busy (1), Wild (2)"},
    {"enum_unknown_name.json", ": object \"A\": component \"DemoValues\": field \"mode\": unknown name \"Wyld\" (the names are"},
    {"too_deep.json", ": arrays and objects nest more than 64 deep"},
    {"prefab_fan_out.json", "the file builds more than 20000 objects (prefab instances count with everything they hold)"},
    {"component_fan_out.json", "the file builds more than 50000 components"},
    {"field_set_fan_out.json", "the file builds more than 100000 field sets"},
    {"prefab_too_deep.json", "prefab \"N16\": prefab instances nest more than 16 deep"},
    {"long_prefab_name.json", ": object \"A\": field \"prefab\": a prefab name of 300 characters, more than the 255 allowed"},
};

class SceneMalformed : public SceneFileTest {
 protected:
  // Loads `path` over a running scene, in both modes: one error line that starts with the path
  // and holds `fragment`, and the running scene untouched.
  static void ExpectRefused(const std::string& path, const std::string& fragment) {
    // Each call has its own world, so the scene and update counts below start afresh for each
    // file.
    TestProjectWorld world;
    Scene& existing = world.CreateScene("Existing");
    GameObject* keeper = existing.AddRoot(GameObject::CreateDetached("Keeper"));
    auto* spinner = keeper->AddComponent<DemoSpinner>();
    // The counter is static and shared by the spinners of all tests, so it is compared with its
    // value at the start and not with zero.
    int destroyedBefore = DemoSpinner::destroyedCount;

    LogCapture log;
    // Single is the harder mode, since it would replace the running scene: the file has to be
    // found bad before anything is unloaded.
    for (LoadSceneMode mode : {LoadSceneMode::Single, LoadSceneMode::Additive}) {
      // Clearing between the modes makes the count of one error apply to each attempt separately.
      log.Clear();
      AsyncOperationPtr op = SceneManager::LoadSceneFromFileAsync(path, mode);
      // Loads take effect at the end of a frame, so one frame is enough to settle the request.
      world.Frame(1 / 60.f);
      // A refused load still counts as done, so code that waits for isDone is not left hanging;
      // failed tells the two outcomes apart.
      EXPECT_TRUE(op->isDone);
      EXPECT_TRUE(op->failed);
      // This must be an ASSERT, because the next line takes the last entry of the log and needs
      // one to exist. It leaves this function only, so the caller goes on with its next file.
      ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
      const std::string& line = log.Lines().back().text;
      EXPECT_EQ(line.rfind(path, 0), 0u) << line;  // starts with the file
      EXPECT_NE(line.find(fragment), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    // A count of one also rules out a half-built or empty scene left behind by the failed attempt.
    ASSERT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0), &existing);
    EXPECT_EQ(SceneManager::GetActiveScene(), &existing);
    ASSERT_EQ(existing.rootCount(), 1);
    EXPECT_EQ(existing.roots()[0].get(), keeper);
    // One update for each of the two frames, one per load mode.
    EXPECT_EQ(spinner->updates, 2);  // it kept running
    EXPECT_EQ(DemoSpinner::destroyedCount, destroyedBefore);
  }
};

TEST_F(SceneMalformed, EachFileIsRefusedWithOneLineAndTheLoadedScenesStay) {
  for (const MalformedCase& c : kCases) {
    // The helper's failures all point at the same lines, so the trace is what tells which file was
    // at fault.
    SCOPED_TRACE(c.file);
    ExpectRefused(TestData(std::string("malformed/") + c.file), c.fragment);
  }
}

// What is not a scene file by its kind or size, made on the spot.
TEST_F(SceneMalformed, WhatIsNotARegularFileOfSensibleSizeIsRefusedWithoutOpeningIt) {
  // The process id in the folder's name keeps test processes that run at the same time out of each
  // other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("holeway-kinds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opening it for reading would wait for a writer
  const std::string folder = (dir / "folder.json").string();
  std::filesystem::create_directory(folder);
  const std::string big = (dir / "big.json").string();
  {
    // The inner block closes the stream, so the whole file is on disk before its size is looked
    // at.
    std::ofstream out(big);
    out << "{\"objects\": []}";
    // The text is valid JSON and stays so with trailing spaces, which leaves size as the reason to
    // refuse it. Its 15 characters plus 16777216 spaces make the 16777231 bytes named in the
    // expected error.
    out << std::string(ReadLimits::kMaxFileBytes, ' ');
  }
  // No such file is created. The 1100 letters alone exceed the limit of 1024, so the error has to
  // come from the length check and not from a failed open.
  const std::string longPath = (dir / (std::string(1100, 'x') + ".json")).string();
  // Reading "/dev/zero" would never reach an end, so like the FIFO it has to be recognised by its
  // kind beforehand.
  const std::pair<std::string, std::string> cases[] = {
      {fifo, ": is a FIFO, not a regular file"},
      {folder, ": is a folder, not a regular file"},
      {"/dev/zero", ": is a device, not a regular file"},
      {big, ": the file is 16777231 bytes, more than the 16777216 allowed"},
      {longPath, ": the path is " + std::to_string(longPath.size()) + " characters long, more than the 1024 allowed"},
  };
  for (auto& [path, fragment] : cases) {
    SCOPED_TRACE(fragment);
#ifdef __EMSCRIPTEN__
    if (path == fifo) continue;  // node's file system through emscripten makes a plain file of it
#endif
    // ExpectRefused wants the complete path at the start of the line, which a shortened path
    // cannot give, so this case makes its own checks.
    if (path == longPath) {
      // The line shows the path cut short.
      SceneReadResult read = SceneReader::ReadFile(path);
      EXPECT_NE(read.error.find(fragment), std::string::npos) << read.error;
      // The first 100 characters must still be there to identify the file, while the whole message
      // stays under 300 although the path alone is longer than 1100.
      EXPECT_EQ(read.error.rfind(path.substr(0, 100), 0), 0u) << read.error;
      EXPECT_LT(read.error.size(), 300u);
      continue;
    }
    ExpectRefused(path, fragment);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
