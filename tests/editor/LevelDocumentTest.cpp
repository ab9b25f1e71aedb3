// The level document's edits: each one undone and redone to the exact text, snapping, the
// history's depth, and the pieces a level allows once.
#include <functional>

#include "EditorTestKit.h"

using editor_test::BuildSmallLevel;
using editor_test::Palette;

namespace {

// Returns the piece's index among the document's roots, which is what Move, Resize, Rotate and
// Delete take, not its position in Pieces(). If the kind is missing, the test is marked failed and
// 0 comes back, an index the document refuses to edit as a piece.
size_t FirstOf(const LevelDocument& doc, const std::string& kind) {
  for (const auto& p : doc.Pieces())
    if (p.kind->kind == kind) return p.index;
  ADD_FAILURE() << "no " << kind << " in the level";
  return 0;
}

// One edit for the undo test: it returns whether the document accepted the edit and leaves the
// reason for a refusal in the string.
struct EditCase {
  const char* name;
  std::function<bool(LevelDocument&, std::string&)> edit;
};

}  // namespace

TEST(LevelDocumentTest, EveryEditUndoesAndRedoesToTheIdenticalText) {
  const std::vector<EditCase> cases = {
      {"place a block", [](LevelDocument& d, std::string& w) { return d.Place("block", 3, 2, w).has_value(); }},
      {"place a coin", [](LevelDocument& d, std::string& w) { return d.Place("coin", 1, 0, w).has_value(); }},
      {"place an arena", [](LevelDocument& d, std::string& w) { return d.Place("arena", 20, -7, w).has_value(); }},
      {"place water", [](LevelDocument& d, std::string& w) { return d.Place("water", 4, -1, w).has_value(); }},
      {"move the squad (the camera rig follows)",
       [](LevelDocument& d, std::string& w) { return d.Move(FirstOf(d, "squad"), -5, 0, w); }},
      {"move a block", [](LevelDocument& d, std::string& w) { return d.Move(FirstOf(d, "block"), 1.5, -2, w); }},
      {"resize a block", [](LevelDocument& d, std::string& w) { return d.Resize(FirstOf(d, "block"), 7, 3, w); }},
      {"rotate the helicopter", [](LevelDocument& d, std::string& w) { return d.Rotate(FirstOf(d, "helicopter"), 30, w); }},
      {"delete the helicopter", [](LevelDocument& d, std::string& w) { return d.Delete(FirstOf(d, "helicopter"), w); }},
      {"delete the squad (the rig follows nobody)",
       [](LevelDocument& d, std::string& w) { return d.Delete(FirstOf(d, "squad"), w); }},
      {"delete the first block", [](LevelDocument& d, std::string& w) { return d.Delete(FirstOf(d, "block"), w); }},
      {"night theme", [](LevelDocument& d, std::string& w) { return d.SetTheme("Night", w); }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh document for each case keeps one edit's history out of the next, and the edit under
    // test is the latest entry when Undo is called.
    LevelDocument doc(Palette());
    BuildSmallLevel(doc);
    const std::string before = doc.Text();
    std::string why;
    ASSERT_TRUE(c.edit(doc, why)) << why;
    const std::string after = doc.Text();
    // Without this check an edit that did nothing would pass the undo and redo comparisons below.
    EXPECT_NE(before, after) << "the edit changed nothing";
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), before);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Text(), after);
    // Undone again and redone twice more, still the same two texts.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Text(), after);
  }
}

TEST(LevelDocumentTest, AHundredAndFiftyEditsUndoBackToTheBlankLevelAndRedoToTheEnd) {
  LevelDocument doc(Palette());
  const std::string blank = doc.Text();
  std::string why;
  auto block = doc.Place("block", 0, 0, why);
  ASSERT_TRUE(block);
  // With the placing, these 149 moves make 150 edits. The targets alternate in sign, 1, -2, 3 and
  // so on to 149, so successive moves ask for different places.
  for (int i = 1; i < 150; ++i) ASSERT_TRUE(doc.Move(*block, i % 2 ? 1.0 * i : -1.0 * i, 0, why));
  const std::string end = doc.Text();
  int undone = 0;
  while (doc.Undo()) ++undone;
  // Moves of the same piece are not merged: each counts as an undo step of its own, and none of
  // the 150 has fallen out of the history.
  EXPECT_EQ(undone, 150);
  EXPECT_EQ(doc.Text(), blank);
  while (doc.Redo()) {}
  EXPECT_EQ(doc.Text(), end);
}

TEST(LevelDocumentTest, ANewEditDropsWhatCouldBeRedone) {
  LevelDocument doc(Palette());
  std::string why;
  ASSERT_TRUE(doc.Place("block", 0, 0, why));
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Place("coin", 2, 0, why));
  // The coin was placed after the undo, so the undone block can no longer come back.
  EXPECT_FALSE(doc.Redo());
  ASSERT_EQ(doc.Pieces().size(), 1u);
  EXPECT_EQ(doc.Pieces()[0].kind->kind, "coin");
}

TEST(LevelDocumentTest, PositionsSizesAndTurnsSnap) {
  LevelDocument doc(Palette());
  std::string why;
  // Positions go to the nearest half: 1.26 / 0.5 = 2.52 rounds to 3 steps, or 1.5, and -0.74 / 0.5
  // = -1.48 rounds to -1 step, or -0.5.
  auto block = doc.Place("block", 1.26, -0.74, why);
  ASSERT_TRUE(block);
  auto p = doc.PieceAt(*block);
  EXPECT_DOUBLE_EQ(p->x, 1.5);
  EXPECT_DOUBLE_EQ(p->y, -0.5);
  // Sizes snap more coarsely than positions: 2.6 becomes 3.0, where half steps would give 2.5. The
  // height of 0.1 is raised to the minimum instead of being refused.
  ASSERT_TRUE(doc.Resize(*block, 2.6, 0.1, why));
  p = doc.PieceAt(*block);
  EXPECT_DOUBLE_EQ(p->width, 3.0);
  EXPECT_DOUBLE_EQ(p->height, 1.0) << "no block thinner than two grid steps";
  // Turns snap to 15 degrees: 37 goes to 30. 350 goes to 345, which is kept as -15, so a turn past
  // the half circle comes back negative.
  ASSERT_TRUE(doc.Rotate(*block, 37, why));
  EXPECT_DOUBLE_EQ(doc.PieceAt(*block)->rotation, 30.0);
  ASSERT_TRUE(doc.Rotate(*block, 350, why));
  EXPECT_DOUBLE_EQ(doc.PieceAt(*block)->rotation, -15.0);
  // Far outside, a piece stays where the touch catcher still reaches it.
  ASSERT_TRUE(doc.Move(*block, 1e9, -1e9, why));
  EXPECT_DOUBLE_EQ(doc.PieceAt(*block)->x, LevelDocument::kMaxX);
  EXPECT_DOUBLE_EQ(doc.PieceAt(*block)->y, LevelDocument::kMinY);
}

TEST(LevelDocumentTest, ALevelHoldsOneSquadAndOneHelicopterAndFixedPiecesKeepTheirSize) {
  LevelDocument doc(Palette());
  BuildSmallLevel(doc);
  std::string why;
  EXPECT_FALSE(doc.Place("squad", 5, 0, why));
  EXPECT_NE(why.find("one"), std::string::npos) << why;
  EXPECT_FALSE(doc.Place("helicopter", 5, 0, why));
  EXPECT_FALSE(doc.Resize(FirstOf(doc, "helicopter"), 5, 5, why));
  EXPECT_FALSE(doc.Move(0, 1, 1, why)) << "the frame's objects are no pieces";
  EXPECT_FALSE(doc.Place("dragon", 0, 0, why));
  // An empty answer means the level can be played. Deleting the helicopter below must make it name
  // something.
  EXPECT_EQ(doc.MissingForPlay(), "");
  ASSERT_TRUE(doc.Delete(FirstOf(doc, "helicopter"), why));
  EXPECT_NE(doc.MissingForPlay(), "");
}

TEST(LevelDocumentTest, CopiesOfAPieceGetIdsOfTheirOwn) {
  LevelDocument doc(Palette());
  std::string why;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(doc.Place("block", 4.0 * i, 0, why));
  const std::string text = doc.Text();
  // The quotes are part of the search, so "Block1" cannot be found inside a longer name. The last
  // entry shows that a child's id carries its own block's number.
  for (const char* id : {"\"Block1\"", "\"Block2\"", "\"Block3\"", "\"Block2_BlockFace\""})
    EXPECT_NE(text.find(id), std::string::npos) << id;
  // Deleting the middle one frees its name for the next.
  auto pieces = doc.Pieces();
  // Pieces() was read before the deletion, so pieces[1] is still the middle block, Block2, when
  // its index is used.
  ASSERT_TRUE(doc.Delete(pieces[1].index, why));
  ASSERT_TRUE(doc.Place("block", 20, 0, why));
  // A new piece is added as the last root, and it takes the freed number 2 rather than going on to
  // 4.
  EXPECT_EQ(doc.roots().back()["name"], "Block2");
}

TEST(LevelDocumentTest, TheThemeColoursTheSkyTheControllerAndEveryBlock) {
  LevelDocument doc(Palette());
  std::string why;
  ASSERT_TRUE(doc.Place("block", 0, 0, why));
  ASSERT_TRUE(doc.SetTheme("Red", why));
  EXPECT_EQ(doc.theme(), "Red");
  const LevelTheme* red = Palette().Theme("Red");
  ASSERT_TRUE(red);
  // Reads the colour from the second component of the root's first child, so it depends on how the
  // palette builds a block. The index is one among the roots, as Pieces() gives it.
  auto faceOf = [&](size_t index) { return doc.roots()[index]["children"][0]["components"][1]["fields"]["color"]; };
  EXPECT_EQ(faceOf(doc.Pieces()[0].index), red->ground[0]);
  // A block placed later takes the level's theme too.
  ASSERT_TRUE(doc.Place("block", 8, 0, why));
  // The newest block is the last root, so its index is the number of roots less one.
  EXPECT_EQ(faceOf(doc.roots().size() - 1), red->ground[0]);
  EXPECT_FALSE(doc.SetTheme("Plaid", why));
}

TEST(LevelDocumentTest, TheSmallestPieceUnderAPointIsPicked) {
  LevelDocument doc(Palette());
  std::string why;
  auto block = doc.Place("block", 0, 0, why);
  ASSERT_TRUE(doc.Resize(*block, 10, 4, why));
  auto coin = doc.Place("coin", 1, 0.5, why);
  // The point lies on the coin and also inside the 10 by 4 block around it, and the coin wins as
  // the smaller. At (-3, -1) the block alone is hit, and at (30, 30) nothing is, which gives an
  // empty result.
  EXPECT_EQ(doc.PieceUnder(1.1, 1.2), coin);
  EXPECT_EQ(doc.PieceUnder(-3, -1), block);
  EXPECT_FALSE(doc.PieceUnder(30, 30));
}
