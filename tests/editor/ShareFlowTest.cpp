// The proof and sharing through the executable: a level file won by its stamped recording is
// proven and exports; the export imports into a fresh profile and wins there; a stale or losing
// recording proves nothing, and the win of a player's level leaves the campaign's count alone.
#include <fstream>

#include "EditorTestKit.h"
#include "app/Harness.h"
#include "editor/LevelProof.h"
#include "editor/SharedLevel.h"

using editor_test::BuildSmallLevel;
using editor_test::Palette;
using harness::ReadAll;
using harness::ScratchDir;

namespace {
// Lets the squad out: a tap on the gate of BuildSmallLevel's squad (at x = -2 on the ledge).
const std::string kTapTheGate = "screen 1280 720\n30x 0 640 360\n2x 1 640 360 world -2 1.9 -1.01\n0 640 360\n";

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

harness::RunResult Holeway(const std::vector<std::string>& args) {
  static ScratchDir scratch;
  return harness::Run(args, "", scratch);
}
}  // namespace

TEST(ShareFlowTest, AProvenLevelExportsImportsIntoAFreshProfileAndWinsThere) {
  ScratchDir dir;
  LevelDocument doc(Palette());
  BuildSmallLevel(doc);
  Write(dir / "cave-run.json", doc.Text());
  Write(dir / "proof.txt", LevelProof::Stamp(kTapTheGate, doc.Text()));
  auto won = Holeway({"--headless", "--level-file", dir / "cave-run.json", "--input", dir / "proof.txt", "--data-dir",
                      dir / "maker", "--export", dir / "cave-run.holeway"});
  ASSERT_EQ(won.exitCode, 0) << won.err;
  EXPECT_NE(won.out.find("\"result\":\"win\""), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("\"proven\":true"), std::string::npos) << won.out;

  auto imported = Holeway({"--import", dir / "cave-run.holeway", "--data-dir", dir / "friend"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_NE(imported.out.find("\"imported\":\"cave-run\""), std::string::npos) << imported.out;
  const std::string level = dir / "friend/levels/cave-run.json";
  EXPECT_EQ(ReadAll(level), doc.Text());
  auto replayed = Holeway({"--headless", "--level-file", level, "--input", dir / "friend/levels/cave-run.proof.txt",
                           "--data-dir", dir / "friend"});
  EXPECT_NE(replayed.out.find("\"proven\":true"), std::string::npos) << replayed.out << replayed.err;
  // The friend's campaign did not move on: level 1 is still the next.
  auto campaign = Holeway({"--headless", "--frames", "2", "--data-dir", dir / "friend"});
  EXPECT_NE(campaign.out.find("\"level\":1"), std::string::npos) << campaign.out;
}

TEST(ShareFlowTest, ARecordingThatLosesOrIsStaleProvesNothingAndImportsRefuse) {
  ScratchDir dir;
  LevelDocument doc(Palette());
  BuildSmallLevel(doc);
  Write(dir / "level.json", doc.Text());
  // Without the tap the squad never leaves: the run ends without a win.
  Write(dir / "idle.txt", LevelProof::Stamp("screen 1280 720\n600x 0 640 360\n", doc.Text()));
  auto idle = Holeway({"--headless", "--level-file", dir / "level.json", "--input", dir / "idle.txt", "--frames", "600",
                       "--data-dir", dir / "a", "--export", dir / "idle.holeway"});
  EXPECT_NE(idle.exitCode, 0);
  EXPECT_NE(idle.out.find("\"proven\":false"), std::string::npos) << idle.out;
  EXPECT_NE(idle.err.find("nothing was exported"), std::string::npos) << idle.err;

  // A hand-made export of the level with a recording that does not win it.
  SharedLevel losing{"Idle", doc.Text(), LevelProof::Stamp("screen 1280 720\n600x 0 640 360\n", doc.Text())};
  Write(dir / "losing.holeway", SharedLevelFormat::ExportText(losing));
  auto refused = Holeway({"--import", dir / "losing.holeway", "--data-dir", dir / "b"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("not proven"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "b/levels/idle.json"));

  // The winning recording, but of the level before an edit.
  std::string why;
  const std::string proofBefore = LevelProof::Stamp(kTapTheGate, doc.Text());
  ASSERT_TRUE(doc.Move(doc.Pieces()[0].index, 0, -1.5, why));
  Write(dir / "stale.holeway", SharedLevelFormat::ExportText({"Stale", doc.Text(), proofBefore}));
  auto stale = Holeway({"--import", dir / "stale.holeway", "--data-dir", dir / "b"});
  EXPECT_EQ(stale.exitCode, 1);
  EXPECT_NE(stale.err.find("another version"), std::string::npos) << stale.err;
  EXPECT_EQ(std::count(stale.err.begin(), stale.err.end(), '\n'), 1) << stale.err;
}
