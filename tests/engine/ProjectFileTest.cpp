// The project file: the shipped one names what the game relies on; a bad one changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "SceneTestTypes.h"
#include "engine/SceneFile.h"

namespace {

// Checks the project file by looking names up through the parsed settings, so a layer, tag or
// scene file that is renamed or dropped there fails here with its name in the message.
TEST(ProjectFiles, TheShippedProjectNamesTheGameLayersTagsAndScenes) {
  ProjectSettings s;
  std::string error;
  ASSERT_TRUE(ProjectFile::Read(SourceDir() + "/assets/project.json", s, error)) << error;
  // Only Default has its number pinned. The layers below need just some number of 0 or more, so
  // their order may change.
  EXPECT_EQ(s.NameToLayer("Default"), 0);
  for (const char* layer : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Player", "Enemy", "Ground",
                            "DestroyableDefault", "TriggerZone", "Kill", "Bonus", "GroundBorder", "Trash", "Detector"})
    EXPECT_GE(s.NameToLayer(layer), 0) << layer;
  for (const char* tag : {"Untagged", "Finish", "DestroyOnTap", "StartFightPoint", "Star3Content"})
    EXPECT_TRUE(s.HasTag(tag)) << tag;
  // Layers and tags are separate lists: "Player" is required as a layer above, yet must not be
  // found as a tag.
  EXPECT_FALSE(s.HasTag("Player"));
  ASSERT_FALSE(s.sceneNames.empty());
  // Names and files are parallel lists, since entry i of one labels entry i of the other.
  for (size_t i = 0; i < s.sceneFiles.size(); ++i)
    EXPECT_TRUE(std::filesystem::exists(s.AssetPath(s.sceneFiles[i]))) << s.sceneNames[i];
}

TEST(ProjectFiles, NonCollidingPairsHoldBothWays) {
  ProjectSettings s;
  std::string error;
  ASSERT_TRUE(ProjectFile::Read(TestData("project.json"), s, error)) << error;
  EXPECT_EQ(s.assetsFolder, SourceDir() + "/tests/engine/data");
  // A layer can be set not to collide with itself.
  EXPECT_FALSE(s.Collides(9, 9));
  // One pair is asked in both orders, so a matrix filled on one side only would fail. Layers 8 and
  // 9 each appear in an excluded pair but still collide with each other: exclusion belongs to the
  // pair, not the layer.
  EXPECT_FALSE(s.Collides(4, 8));
  EXPECT_FALSE(s.Collides(8, 4));
  EXPECT_TRUE(s.Collides(8, 9));
  EXPECT_TRUE(s.Collides(0, 31));
  EXPECT_EQ(s.SceneIndex("second"), 1);
  EXPECT_EQ(s.AssetPath(s.sceneFiles[1]), SourceDir() + "/tests/engine/data/scenes/second.json");
}

TEST(ProjectFiles, AMalformedFileIsRefusedWithOneLineAndTheSettingsStay) {
  // The bracketed positions count from 0. 4294967297 is 2^32 + 1, which cut to 32 bits would
  // become the valid layer 1, so the range check must see the full number. "levels/../../x.json"
  // goes down one folder and up two, ending above the assets folder without starting with "..".
  const std::pair<const char*, const char*> cases[] = {
      {"bad_json.json", ": not valid JSON: "},
      {"missing.json", ": cannot open the file"},
      {"unknown_key.json", ": unknown key \"layer\""},
      {"duplicate_layer.json", ": \"layers\"[2]: \"Ground\" is already layer 1"},
      {"too_many_layers.json", ": \"layers\": expected an array of at most 32 layer names"},
      {"unknown_pair_layer.json", ": \"noCollision\"[0]: unknown layer \"Nope\""},
      {"bad_tag.json", ": \"tags\"[1]: expected a non-empty string, got 3"},
      {"duplicate_scene.json", ": \"scenes\"[1]: scene \"a\" is listed twice"},
      {"unsafe_scene_path.json", ": \"scenes\"[0]: \"file\": \"../outside.json\" must be a .json path inside the assets folder"},
      {"absolute_scene_path.json", ": \"scenes\"[0]: \"file\": \"/etc/level.json\" must be"},
      {"hidden_climb.json", ": \"scenes\"[0]: \"file\": \"levels/../../x.json\" must be"},
      {"layer_number_wraps.json", ": \"noCollision\"[0]: layer number 4294967297 is outside 0..31"},
      {"long_scene_path.json", ": \"scenes\"[0]: \"file\": a path of 305 characters, more than the 255 allowed"},
  };
  World world;
  // A good file is loaded first, so a refused load that reset the settings to defaults would show
  // up as a change.
  ASSERT_TRUE(ProjectFile::Load(TestData("project.json")));
  // This must be a copy: a reference to the current settings would be compared with itself below.
  ProjectSettings before = ProjectSettings::Current();
  for (auto& [file, fragment] : cases) {
    SCOPED_TRACE(file);
    LogCapture log;
    std::string path = TestData(std::string("projects/") + file);
    EXPECT_FALSE(ProjectFile::Load(path));
    // Stops the test here if no line was logged, because the next checks read the first one.
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    // Searching backwards from position 0 can match only there, so this means the line starts with
    // the path.
    EXPECT_EQ(log.Lines()[0].text.rfind(path, 0), 0u) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(fragment), std::string::npos) << log.Lines()[0].text;
    const ProjectSettings& now = ProjectSettings::Current();
    EXPECT_EQ(now.layerNames, before.layerNames);
    EXPECT_EQ(now.collisionMatrix, before.collisionMatrix);
    EXPECT_EQ(now.tags, before.tags);
    EXPECT_EQ(now.sceneNames, before.sceneNames);
    EXPECT_EQ(now.assetsFolder, before.assetsFolder);
  }
}

}  // namespace
