// The editor driven through its own input, headless: a press on a palette piece, a tap on the
// level and a tap on Save leave a saved level holding that piece, which loads as any scene does.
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
