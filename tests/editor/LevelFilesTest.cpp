// Saved levels: names that cannot leave the levels folder, the scene reader's refusal for a bad
// file, the list with its proven marks, and a proof that an edit makes stale.
#include <fstream>

#include "EditorTestKit.h"
#include "editor/LevelFiles.h"
#include "editor/LevelProof.h"
#include "engine/JsonText.h"

namespace fs = std::filesystem;
using editor_test::BuildSmallLevel;
using editor_test::GameWorld;
using editor_test::Palette;

namespace {
// Every file under `folder`, as paths relative to it.
std::vector<std::string> FilesUnder(const std::string& folder) {
  // The folder must exist, as the iterator throws on a missing one. Folders themselves are left
  // out, so the result lists files such as levels/my-first-level.json.
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).string());
  // Directory iteration has no fixed order; sorting makes the result the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

TEST(LevelFilesTest, HostileNamesBecomePlainStemsInsideTheLevelsFolder) {
  struct Case {
    std::string name, stem;
  };
  // Letters become lower case, a run of spaces, hyphens or underscores becomes one hyphen, hyphens
  // at the ends go, and other punctuation is dropped: "  --spaced__out--  " gives spaced-out. Dots
  // and slashes are dropped too, so no stem can climb out of the folder. The explicit length 8
  // keeps the zero byte in its name, where a plain literal would end at "nul".
  const std::vector<Case> cases = {
      {"My First Level", "my-first-level"},
      {"../../etc/passwd", "etcpasswd"},
      {"/tmp/evil", "tmpevil"},
      {std::string("nul\0byte", 8), "nulbyte"},
      {"C:\\Windows\\win.ini", "cwindowswinini"},
      {"  --spaced__out--  ", "spaced-out"},
      {std::string(5000, 'a'), std::string(LevelFiles::kMaxStemLength, 'a')},
      {"level.json.proof.txt", "leveljsonprooftxt"},
  };
  GameWorld world;
  LevelDocument doc(Palette());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    std::string why;
    auto stem = LevelFiles::LevelFileStem(c.name, why);
    ASSERT_TRUE(stem) << why;
    EXPECT_EQ(*stem, c.stem);
    std::string saved, error;
    // Save gets the raw name, not the stem, to show that it applies the same rule itself.
    ASSERT_TRUE(LevelFiles::Save(c.name, doc.Text(), "", "", saved, error)) << error;
    EXPECT_EQ(saved, c.stem);
  }
  // Nothing but the levels folder's own files was written into the data folder.
  for (const std::string& f : FilesUnder(world.dataDir)) EXPECT_EQ(f.rfind("levels/", 0), 0u) << f;
  // Names with no usable character left are refused with a reason, rather than given a made-up
  // stem.
  for (const char* empty : {"", "../..", "///", "\xe2\x98\x83"}) {
    std::string why;
    EXPECT_FALSE(LevelFiles::LevelFileStem(empty, why)) << empty;
    EXPECT_FALSE(why.empty());
  }
  std::string error;
  // Load and Remove take a stem as it stands: a path is refused, not reduced to a plain name as
  // Save does.
  EXPECT_FALSE(LevelFiles::Load("../secret", error));
  EXPECT_FALSE(LevelFiles::Remove("/etc/hosts", error));
}

TEST(LevelFilesTest, ASavedLevelComesBackWithItsTextAndIsListedWithItsPicture) {
  GameWorld world;
  LevelDocument doc(Palette());
  BuildSmallLevel(doc);
  std::string stem, error;
  // The picture's bytes are stored as given; Save does not check that they form an image.
  ASSERT_TRUE(LevelFiles::Save("Cave run", doc.Text(), "", "\x89PNG fake", stem, error)) << error;
  auto file = LevelFiles::Load(stem, error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->scene, doc.Text());
  EXPECT_EQ(file->proof, "");
  auto list = LevelFiles::List();
  ASSERT_EQ(list.size(), 1u);
  // The list shows the name as the player typed it, while the file goes by its stem.
  EXPECT_EQ(list[0].name, "Cave run");
  EXPECT_FALSE(list[0].proven);
  EXPECT_NE(list[0].thumbnail, "");
}

TEST(LevelFilesTest, BadLevelFilesGetTheSceneReadersOneLineRefusal) {
  GameWorld world;
  // The bad files are written directly, past Save, so the folder has to be made here first.
  fs::create_directories(LevelFiles::Folder());
  struct Case {
    const char* stem;
    std::string text;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"broken", "{\"objects\": [", "levels/broken.json"},
      {"unknown", R"({"objects": [{"name": "x", "components": [{"type": "Dragon"}]}]})", "Dragon"},
      {"deep", std::string(100, '[') + std::string(100, ']'), "deep"},
      {"empty", R"({"objects": []})", "no objects"},
      {"huge", std::string(ReadLimits::kMaxFileBytes + 10, ' '), "16777216"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    std::ofstream(LevelFiles::Folder() + "/" + c.stem + ".json") << c.text;
    std::string error;
    EXPECT_FALSE(LevelFiles::Load(c.stem, error));
    // Each refusal must name its own cause: the file, the unknown component type, the nesting, the
    // lack of objects, or the size limit in bytes for a file 10 bytes over it.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(LevelFilesTest, AProofCountsOnlyForTheTextItWasWonOn) {
  GameWorld world;
  LevelDocument doc(Palette());
  BuildSmallLevel(doc);
  const std::string proof = LevelProof::Stamp("screen 1280 720\n0 10 10\n", doc.Text());
  std::string stem, error, why;
  EXPECT_TRUE(LevelProof::Matches(proof, doc.Text(), why)) << why;
  ASSERT_TRUE(LevelFiles::Save("proven", doc.Text(), proof, "", stem, error)) << error;
  EXPECT_TRUE(LevelFiles::List()[0].proven);
  EXPECT_EQ(LevelFiles::Load(stem, error)->proof, proof);
  // One edit later the recording proves nothing; saving it so drops the old proof.
  ASSERT_TRUE(doc.Move(doc.Pieces()[0].index, 3, 3, why));
  EXPECT_FALSE(LevelProof::Matches(proof, doc.Text(), why));
  EXPECT_NE(why.find("edited"), std::string::npos) << why;
  // Saving with a stale proof still succeeds, since the level itself is good. The proof is left
  // out, and the proof file from the earlier save is removed, so the list no longer marks the
  // level as proven.
  ASSERT_TRUE(LevelFiles::Save("proven", doc.Text(), proof, "", stem, error)) << error;
  EXPECT_FALSE(LevelFiles::List()[0].proven);
  EXPECT_FALSE(fs::exists(LevelFiles::Folder() + "/proven.proof.txt"));
}
