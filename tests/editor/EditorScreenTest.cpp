// The editor driven through its own input, headless: a press on a palette piece, a tap on the
// level and a tap on Save leave a saved level holding that piece, which loads as any scene does;
// a level built, play-tested and won there is proven and shares.
#include <filesystem>
#include <fstream>

#include "EditorTestKit.h"
#include "app/Harness.h"
#include "editor/LevelFiles.h"

using harness::ReadAll;
using harness::ScratchDir;

TEST(EditorScreenTest, APalettePieceTappedOntoTheLevelIsSavedIntoTheDataFolder) {
  ScratchDir dir;
  // Pixels of the 1280 x 720 editor: the Coin key of the palette, the middle of the view, Save.
  std::ofstream(dir / "edit.txt") << "screen 1280 720\n5x 0 640 400\n3x 1 440 37\n3x 0 440 37\n"
                                     "3x 1 640 300\n3x 0 640 300\n3x 1 920 682\n3x 0 920 682\n";
  auto run = harness::Run({"--headless", "--edit", "--input", dir / "edit.txt", "--frames", "30", "--data-dir", dir / "data"},
                          "", dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string saved = ReadAll(dir / "data/levels/my-level.json");
  ASSERT_FALSE(saved.empty()) << run.out << run.err;
  EXPECT_NE(saved.find("\"prefab\": \"Coin\""), std::string::npos) << saved.substr(0, 300);
  editor_test::GameWorld world;
  std::string error;
  EXPECT_TRUE(LevelFiles::CheckLevelText(saved, "my-level.json", error)) << error;
}

namespace {
const std::string kBuildAndProve = std::string(HOLEWAY_SOURCE_DIR) + "/tests/editor/build-and-prove.txt";
}

// Through the editor's own input: the ledge, the floor, the gate with its squad and the
// helicopter placed and sized by finger, the helicopter undone and redone, the level saved, then
// played in one tap, dug in, won, and back in the editor through the win screen. The win saved
// the level with its recording; the recording proves it, exports, imports into a fresh profile
// and wins there on an upright phone.
TEST(EditorScreenTest, ALevelBuiltPlayTestedAndWonInTheEditorIsProvenAndSharesToAFreshProfile) {
  ScratchDir dir;
  auto edit = harness::Run({"--headless", "--edit", "--input", kBuildAndProve, "--frames", "1600", "--data-dir", dir / "maker"},
                           "", dir);
  ASSERT_EQ(edit.exitCode, 0) << edit.err;
  EXPECT_NE(edit.out.find("\"scene\":\"editor\""), std::string::npos) << "the win screen goes back to the editor: " << edit.out;
  const std::string level = dir / "maker/levels/my-level.json", proof = dir / "maker/levels/my-level.proof.txt";
  {
    editor_test::GameWorld world;
    LevelDocument expected(editor_test::Palette());
    editor_test::BuildSmallLevel(expected);
    EXPECT_EQ(ReadAll(level), expected.Text()) << "the pieces stand where the fingers put them, the undo redone";
  }
  ASSERT_FALSE(ReadAll(proof).empty()) << edit.out << edit.err;

  auto exported = harness::Run({"--headless", "--level-file", level, "--input", proof, "--data-dir", dir / "maker",
                                "--export", dir / "my-level.holeway"}, "", dir);
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_NE(exported.out.find("\"proven\":true"), std::string::npos) << exported.out;
  auto imported = harness::Run({"--import", dir / "my-level.holeway", "--data-dir", dir / "friend"}, "", dir);
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  auto played = harness::Run({"--headless", "--level-file", dir / "friend/levels/my-level.json", "--input",
                              dir / "friend/levels/my-level.proof.txt", "--data-dir", dir / "friend", "--width", "360",
                              "--height", "640"}, "", dir);
  EXPECT_NE(played.out.find("\"result\":\"win\""), std::string::npos) << played.out << played.err;
}

// A play-test that leaves before it is won proves nothing, and the editor's history survives it.
TEST(EditorScreenTest, LeavingAPlayTestByItsEditButtonKeepsTheHistoryAndProvesNothing) {
  ScratchDir dir;
  std::string script = ReadAll(kBuildAndProve);
  script = script.substr(0, script.find("# the play-test"));
  // Edit at once (under the pause button), then Undo in the editor: the helicopter goes, and the
  // save that follows holds no proof.
  script += "10x 0 640 360\n3x 1 95 576 ui PlaytestUI/BackToEditor 0.5 0.5\n3x 0 95 576 ui PlaytestUI/BackToEditor 0.5 0.5\n"
            "10x 0 640 360\n3x 1 360 682\n3x 0 360 682\n3x 1 920 682\n3x 0 920 682\n";
  std::ofstream(dir / "leave.txt") << script;
  auto run = harness::Run({"--headless", "--edit", "--input", dir / "leave.txt", "--frames", "400", "--data-dir", dir / "data"},
                          "", dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\"scene\":\"editor\""), std::string::npos) << run.out;
  const std::string saved = ReadAll(dir / "data/levels/my-level.json");
  EXPECT_EQ(saved.find("\"prefab\": \"Helicopter\""), std::string::npos) << "the undo after the play-test took the helicopter";
  EXPECT_NE(saved.find("StartSquad"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "data/levels/my-level.proof.txt"));
}

// A press that begins on a palette key and lets go over the level places the piece there; a tap
// on the key only arms it.
TEST(EditorScreenTest, APieceDraggedFromThePaletteLandsWhereTheFingerLetsGo) {
  ScratchDir dir;
  // The Coin key, dragged to the view's middle (x = 10, y = -2), then Save.
  std::ofstream(dir / "drag.txt") << "screen 1280 720\n5x 0 640 400\n3x 1 440 37\n5x 1 540 200\n5x 1 640 360\n3x 0 640 360\n"
                                     "3x 1 920 682\n3x 0 920 682\n";
  auto run = harness::Run({"--headless", "--edit", "--input", dir / "drag.txt", "--frames", "40", "--data-dir", dir / "data"},
                          "", dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  editor_test::GameWorld world;
  LevelDocument doc(editor_test::Palette());
  std::string error;
  ASSERT_TRUE(doc.FromText(ReadAll(dir / "data/levels/my-level.json"), "my-level.json", error)) << error;
  ASSERT_EQ(doc.Pieces().size(), 1u);
  EXPECT_EQ(doc.Pieces()[0].kind->kind, "coin");
  EXPECT_NEAR(doc.Pieces()[0].x, 10.0, 0.5);
  EXPECT_NEAR(doc.Pieces()[0].y, -2.0, 1.0);
}
