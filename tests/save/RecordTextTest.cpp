// The stored text of the record: its exact form, and what the reader makes of texts written by
// older builds, by hand or by a broken disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveTestKit.h"
#include "save/RecordText.h"

using savetest::kDefaultText;
using savetest::Snap;
using savetest::Snapshot;

namespace {
// Passed to ReadRecordText as the name of the text's origin. The table test below expects it,
// followed by a colon and a space, at the start of each problem line.
const std::string kSource = "preference \"Data\" in test";
}

// Compares the raw text rather than a parsed form, so a change in member order, spacing or number
// format fails here even if the reader would still accept the result.
TEST(RecordText, DefaultRecordIsWrittenExactlyAsTheGameAlwaysStoredIt) {
  SaveLoadData data;
  EXPECT_EQ(RecordToText(data), kDefaultText);
}

TEST(RecordText, PlayerLevelsStarsAreWrittenOnlyOnceThereAreSomeAndReadBack) {
  SaveLoadData data;
  // An empty map must leave the CustomLevels section out altogether, so a record without such
  // stars keeps the same text as the default one.
  data.CustomLevels.Stars.Restore({});
  EXPECT_EQ(RecordToText(data), kDefaultText);
  // The names are given as my-level, then a2, but the expected text lists a2 first: the output
  // does not follow the order of this list.
  data.CustomLevels.Stars.Restore({{"my-level", 3}, {"a2", 2}});
  const std::string text = RecordToText(data);
  // Cutting the last character removes the root object's closing brace so that a section can be
  // appended. Of the four braces at the end, three close Value, Stars and CustomLevels, and the
  // fourth closes the root again.
  EXPECT_EQ(text, kDefaultText.substr(0, kDefaultText.size() - 1) + R"(,"CustomLevels":{"Stars":{"Value":{"a2":2,"my-level":3}}}})");
  SaveLoadData back;
  std::vector<std::string> problems;
  EXPECT_EQ(ReadRecordText(text, kSource, back, problems), RecordRead::Whole);
  EXPECT_EQ(Snap(back), Snap(data));
}

// Covers a negative count, the largest signed 32-bit number, switches away from their defaults and
// a list out of numeric order. VibrationEnabled is left alone to show that unchanged members are
// written too.
TEST(RecordText, ChangedRecordReadsBackToTheSameRecordAndText) {
  SaveLoadData data;
  data.Game.Level.Restore(12);
  data.Game.Coins.Restore(-3);
  data.Game.LevelDisplay.Restore(2147483647);
  data.Game.TutorialShown.Restore(true);
  data.Settings.SoundEnabled.Restore(false);
  // The order 3, 1 must survive both writing and reading; sorting the list on either side would
  // break the comparisons below.
  data.TutorialData.Passed.Restore({3, 1});
  const std::string text = RecordToText(data);
  EXPECT_EQ(text,
            R"({"Game":{"Level":{"Value":12},"Coins":{"Value":-3},"LevelDisplay":{"Value":2147483647},)"
            R"("TutorialShown":{"Value":true}},"Settings":{"SoundEnabled":{"Value":false},"VibrationEnabled":)"
            R"({"Value":true}},"TutorialData":{"Passed":{"Value":[3,1]}}})");

  // Starts from defaults, so the values compared below can only have come from the text.
  SaveLoadData back;
  std::vector<std::string> problems;
  EXPECT_EQ(ReadRecordText(text, kSource, back, problems), RecordRead::Whole);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(Snap(back), Snap(data));
  // Writing what was read must give the same text again. The crash test relies on this round trip
  // to tell a record the game wrote from a damaged one.
  EXPECT_EQ(RecordToText(back), text);
}

// One row of the table: a text to read, the result expected from the reader, the record it must
// leave behind and the complaint it must make.
struct ReadCase {
  const char* what;
  std::string text;
  RecordRead read;
  Snapshot record;       // what the record holds afterwards
  const char* problem;   // a fragment of the first problem line; "" when there must be none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Failures then show the row's description instead of a dump of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// Builds an expected record from the defaults, so a row names only the fields its text changes and
// the comparison still covers the others.
Snapshot With(std::function<void(Snapshot&)> change) {
  Snapshot s;
  change(s);
  return s;
}

class RecordReadTable : public ::testing::TestWithParam<ReadCase> {};

// The record starts at its defaults, so a refused member shows up as a default value in the
// snapshot. An Unreadable text must leave the whole record that way.
TEST_P(RecordReadTable, MembersApplyOntoDefaultsAndEveryRefusalNamesItsMember) {
  const ReadCase& c = GetParam();
  SaveLoadData data;
  std::vector<std::string> problems;
  EXPECT_EQ(ReadRecordText(c.text, kSource, data, problems), c.read);
  EXPECT_EQ(Snap(data), c.record);
  // Looks at the first character, because comparing the pointer with "" would not compare the
  // text. The message after the check is evaluated only on failure, when the list has a front
  // element.
  if (*c.problem == '\0') {
    EXPECT_TRUE(problems.empty()) << problems.front();
  } else {
    // Has to be an ASSERT: the next line calls front(), which is undefined on an empty vector.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
  }
  for (const std::string& line : problems) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(line.rfind(kSource + ": ", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The limit includes the source prefix. The row with too many levels has a far longer text, so
    // a problem line that quoted its input in full would fail here.
    EXPECT_LE(line.size(), 300u);
  }
}

// Has no outer braces, so a row can wrap it into a full object. It also omits TutorialShown, which
// must then keep its default.
const std::string kGame12 = R"("Game":{"Level":{"Value":12},"Coins":{"Value":40},"LevelDisplay":{"Value":12}})";

// Absent or unknown members still count as Whole, while a member of the wrong kind or range makes
// the result Partly. A list is refused as a unit: in [1,"x",3] the bad entry is reported as item
// 1, counting from zero, and neither 1 nor 3 is kept. The number 4294967296 is 2 to the power 32,
// which would become 0 if merely cut to 32 bits, so it has to be reported instead.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordReadTable,
    ::testing::Values(
        ReadCase{"a text without Settings keeps both switches on", "{" + kGame12 + "}", RecordRead::Whole,
                 With([](Snapshot& s) { s.level = 12, s.coins = 40, s.levelDisplay = 12; }), ""},
        ReadCase{"switches off and a tutorial list",
                 R"({"Settings":{"SoundEnabled":{"Value":false},"VibrationEnabled":{"Value":false}},)"
                 R"("TutorialData":{"Passed":{"Value":[1,2]}}})",
                 RecordRead::Whole, With([](Snapshot& s) { s.sound = false, s.vibration = false, s.passed = {1, 2}; }),
                 ""},
        // Older builds added the number each time the level ended.
        ReadCase{"a tutorial number listed again and again is kept once, in first-seen order",
                 R"({"TutorialData":{"Passed":{"Value":[2,1,1,2,1,7,1]}}})", RecordRead::Whole,
                 With([](Snapshot& s) { s.passed = {2, 1, 7}; }), ""},
        ReadCase{"members the record does not have are ignored",
                 R"({"Shop":{"Skins":[1]},"Game":{"Gems":{"Value":5},"Coins":{"Value":7,"Old":true}}})",
                 RecordRead::Whole, With([](Snapshot& s) { s.coins = 7; }), ""},
        ReadCase{"a leaf without Value keeps its default", R"({"Game":{"Level":{},"Coins":{"Value":2}}})",
                 RecordRead::Whole, With([](Snapshot& s) { s.coins = 2; }), ""},
        ReadCase{"an empty object is the default record", "{}", RecordRead::Whole, Snapshot{}, ""},
        ReadCase{"the lowest whole number is kept", R"({"Game":{"Coins":{"Value":-2147483648}}})", RecordRead::Whole,
                 With([](Snapshot& s) { s.coins = -2147483648; }), ""},
        // Some members refused: those keep their defaults, the rest still apply.
        ReadCase{"a number in quotes", R"({"Game":{"Level":{"Value":"3"},"Coins":{"Value":9}}})", RecordRead::Partly,
                 With([](Snapshot& s) { s.coins = 9; }), "Game.Level.Value: expected a whole number"},
        ReadCase{"a count beyond 32 bits", R"({"Game":{"Coins":{"Value":4294967296}}})", RecordRead::Partly, Snapshot{},
                 "Game.Coins.Value: number 4294967296 is outside the range"},
        ReadCase{"a fraction", R"({"Game":{"Level":{"Value":2.5}}})", RecordRead::Partly, Snapshot{},
                 "Game.Level.Value: expected a whole number, got 2.5"},
        ReadCase{"a switch as a number", R"({"Settings":{"SoundEnabled":{"Value":0}}})", RecordRead::Partly,
                 Snapshot{}, "Settings.SoundEnabled.Value: expected true or false"},
        ReadCase{"a section that is not an object", R"({"Settings":[true,false],"Game":{"Coins":{"Value":1}}})",
                 RecordRead::Partly, With([](Snapshot& s) { s.coins = 1; }), "Settings: expected an object"},
        ReadCase{"a null section", R"({"Game":null})", RecordRead::Partly, Snapshot{}, "Game: expected an object"},
        ReadCase{"a leaf that is a bare value", R"({"Game":{"Level":5}})", RecordRead::Partly, Snapshot{},
                 "Game.Level: expected an object"},
        ReadCase{"a list with a stranger in it", R"({"TutorialData":{"Passed":{"Value":[1,"x",3]}}})",
                 RecordRead::Partly, Snapshot{}, "TutorialData.Passed.Value: item 1: expected a whole number"},
        ReadCase{"a null list", R"({"TutorialData":{"Passed":{"Value":null}}})", RecordRead::Partly, Snapshot{},
                 "TutorialData.Passed.Value: expected a list"},
        ReadCase{"stars of the player's levels", R"({"CustomLevels":{"Stars":{"Value":{"bridge":2,"x-1":0}}}})",
                 RecordRead::Whole, With([](Snapshot& s) { s.stars = {{"bridge", 2}, {"x-1", 0}}; }), ""},
        ReadCase{"a level's stars beyond three", R"({"CustomLevels":{"Stars":{"Value":{"bridge":4}}},"Game":{"Coins":{"Value":1}}})",
                 RecordRead::Partly, With([](Snapshot& s) { s.coins = 1; }),
                 "CustomLevels.Stars.Value: level \"bridge\": expected 0 to 3 stars, got 4"},
        ReadCase{"stars as a fraction", R"({"CustomLevels":{"Stars":{"Value":{"bridge":2.5}}}})", RecordRead::Partly,
                 Snapshot{}, "expected 0 to 3 stars, got 2.5"},
        ReadCase{"a level name that climbs out of the folder", R"({"CustomLevels":{"Stars":{"Value":{"../x":3}}}})",
                 RecordRead::Partly, Snapshot{}, "not a level file's name"},
        ReadCase{"stars as a list", R"({"CustomLevels":{"Stars":{"Value":[3]}}})", RecordRead::Partly, Snapshot{},
                 "CustomLevels.Stars.Value: expected an object of stars by level"},
        ReadCase{"stars of more levels than a record keeps", [] {
                   std::string t = R"({"CustomLevels":{"Stars":{"Value":{)";
                   // The <= makes one entry more than kMaxLevels: with a limit of 2000, the names
                   // run from l0 to l2000. Each entry is acceptable by itself, so only their
                   // number can cause the refusal, and no stars at all are kept. The first entry
                   // goes without a leading comma.
                   for (size_t i = 0; i <= CustomLevelsData::kMaxLevels; ++i) t += (i ? ",\"l" : "\"l") + std::to_string(i) + "\":1";
                   // Closes Value, Stars, CustomLevels and the root, so the text is valid JSON and
                   // the reader gets as far as counting the levels.
                   return t + "}}}}";
                 }(), RecordRead::Partly, Snapshot{}, "levels, more than the 2000"},
        // Not a record at all: nothing applies.
        ReadCase{"no text", "", RecordRead::Unreadable, Snapshot{}, "not valid JSON"},
        ReadCase{"a text cut short", kDefaultText.substr(0, 57), RecordRead::Unreadable, Snapshot{}, "not valid JSON"},
        ReadCase{"a text with garbage after it", kDefaultText + "}", RecordRead::Unreadable, Snapshot{},
                 "not valid JSON"},
        ReadCase{"a list at the root", "[1,2]", RecordRead::Unreadable, Snapshot{}, "expected the record as a JSON object"},
        ReadCase{"a member given twice", R"({"Game":{"Coins":{"Value":1}},"Game":{}})", RecordRead::Unreadable,
                 Snapshot{}, "appears twice"},
        ReadCase{"objects nested without end", std::string(500, '[') + std::string(500, ']'), RecordRead::Unreadable,
                 Snapshot{}, "nest more than"},
        ReadCase{"control bytes and a broken character", "{\"Game\x01\xff\":1}", RecordRead::Unreadable, Snapshot{},
                 "not valid JSON"},
        ReadCase{"a text longer than any record", "{\"Pad\":\"" + std::string(kMaxRecordTextBytes, 'a') + "\"}",
                 RecordRead::Unreadable, Snapshot{}, "bytes, more than the"}));
