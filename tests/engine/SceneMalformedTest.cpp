// Every malformed scene file is refused with one error line that names the file and says what
// was wrong where, and the scenes already loaded stay exactly as they were.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/SceneManager.h"

namespace {

struct MalformedCase {
  const char* file;      // under tests/engine/data/malformed/
  const char* fragment;  // expected in the error line
};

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
};

class SceneMalformed : public SceneFileTest {};

TEST_F(SceneMalformed, EachFileIsRefusedWithOneLineAndTheLoadedScenesStay) {
  for (const MalformedCase& c : kCases) {
    SCOPED_TRACE(c.file);
    World world;
    Scene& existing = world.CreateScene("Existing");
    GameObject* keeper = existing.AddRoot(GameObject::CreateDetached("Keeper"));
    auto* spinner = keeper->AddComponent<DemoSpinner>();
    int destroyedBefore = DemoSpinner::destroyedCount;

    LogCapture log;
    std::string path = TestData(std::string("malformed/") + c.file);
    for (LoadSceneMode mode : {LoadSceneMode::Single, LoadSceneMode::Additive}) {
      log.Clear();
      AsyncOperationPtr op = SceneManager::LoadSceneFromFileAsync(path, mode);
      world.Frame(1 / 60.f);
      EXPECT_TRUE(op->isDone);
      EXPECT_TRUE(op->failed);
      ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
      const std::string& line = log.Lines().back().text;
      EXPECT_EQ(line.rfind(path, 0), 0u) << line;  // starts with the file
      EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    ASSERT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0), &existing);
    EXPECT_EQ(SceneManager::GetActiveScene(), &existing);
    ASSERT_EQ(existing.rootCount(), 1);
    EXPECT_EQ(existing.roots()[0].get(), keeper);
    EXPECT_EQ(spinner->updates, 2);  // it kept running
    EXPECT_EQ(DemoSpinner::destroyedCount, destroyedBefore);
  }
}

}  // namespace
