// Enumeration fields read from scene files by name or by number; a wrong name, a number outside
// the list or a value of another kind is refused with one line naming the file, object and field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestTypes.h"
#include "engine/SceneFile.h"

// Puts one JSON value at a time into a one-component scene text, reads it through SceneReader and
// checks either the number stored in the field or the wording of the error. The EnumNames
// specialisations supply the names and numbers that the reader accepts and quotes in its refusals.
// A fixture registers the demo component before each test, because the scene text refers to it by
// type name. A second test takes a flags field through reader, writer and reader again.
enum class DemoGap { Low = 0, High = 5 };  // numbers with a gap, as ForceMode has
template <>
struct EnumNames<DemoGap> {
  static constexpr EnumName<DemoGap> list[] = {{"Low", DemoGap::Low}, {"High", DemoGap::High}};
};

enum class DemoColors { None = 0, Red = 1, Green = 2, Blue = 4, White = 7 };
template <>
struct EnumNames<DemoColors> {
  // Turns on the flag rules: a number passes if its bits lie within the listed ones, so 6 (Green 2
  // + Blue 4) is accepted without a name of its own, while 8 lies outside 7. A list of names is
  // accepted too.
  static constexpr bool flags = true;
  static constexpr EnumName<DemoColors> list[] = {{"None", DemoColors::None},   {"Red", DemoColors::Red},
                                                  {"Green", DemoColors::Green}, {"Blue", DemoColors::Blue},
                                                  {"White", DemoColors::White}};
};

class DemoEnums : public Component {
 public:
  static void Reflect(TypeBuilder<DemoEnums>& t) {
    // These strings are the keys in the scene text and the ones Number compares, so a renamed
    // field must change in the case table and in Number as well.
    t.Field("mode", &DemoEnums::mode)
        .Field("gap", &DemoEnums::gap)
        .Field("colors", &DemoEnums::colors)
        .Field("modes", &DemoEnums::modes);
  }
  DemoMode mode = DemoMode::Calm;
  DemoGap gap = DemoGap::Low;
  DemoColors colors = DemoColors::None;
  std::vector<DemoMode> modes;
};

namespace {

struct EnumCase {
  const char* field;
  const char* value;     // JSON text
  // Not compared in rows that carry a refusal.
  int expected;          // the field's number after the read (modes: its last item)
  // Searched for anywhere in the error, so a row may give just a fragment.
  const char* refusal;   // expected in the error line, or nullptr when the read succeeds
};

const EnumCase kEnumCases[] = {
    {"mode", "\"Busy\"", 1, nullptr},
    {"mode", "2", 2, nullptr},
    {"mode", "\"Bussy\"", 0, "field \"mode\": unknown name \"Bussy\" (the names are Calm (0), Busy (1), Wild (2))"},
    {"mode", "\"busy\"", 0, "unknown name \"busy\""},  // names match exactly
    {"mode", "7", 0, "field \"mode\": enumeration value 7 is not one of Calm (0), Busy (1), Wild (2)"},
    {"mode", "-1", 0, "enumeration value -1 is not one of"},
    {"mode", "1.5", 0, "field \"mode\": expected a name or a whole number (enumeration), got 1.5"},
    {"mode", "true", 0, "expected a name or a whole number (enumeration), got true"},
    // Lists of names are for flags only.
    {"mode", "[\"Busy\"]", 0, "expected a name or a whole number (enumeration), got [\"Busy\"]"},
    {"mode", "\"Bu\\nsy\"", 0, "unknown name \"Bu\\nsy\""},  // a line break stays escaped: one line
    {"gap", "\"High\"", 5, nullptr},
    {"gap", "5", 5, nullptr},
    {"gap", "3", 0, "field \"gap\": enumeration value 3 is not one of Low (0), High (5)"},
    {"colors", "\"White\"", 7, nullptr},
    {"colors", "6", 6, nullptr},
    {"colors", "[\"Red\", \"Blue\"]", 5, nullptr},
    {"colors", "[]", 0, nullptr},
    {"colors", "8", 0, "field \"colors\": flags 8 are not a combination of the flags 7"},
    {"colors", "[\"Red\", \"Pink\"]", 0,
     "field \"colors\": [1]: unknown name \"Pink\" (the names are None (0), Red (1),"},
    {"colors", "[\"Red\", 2]", 0, "field \"colors\": [1]: expected a flag name, got 2"},
    {"colors", "0.5", 0, "expected flag names or a whole number (flags), got 0.5"},
    {"modes", "[\"Calm\", 2, \"Busy\"]", 1, nullptr},
    {"modes", "[\"Calm\", \"Windy\"]", 0, "field \"modes\": [1]: unknown name \"Windy\""},
};

// For modes the last item stands for the whole list: Calm, 2, Busy gives 1. An empty list gives
// -1, so a read that stored nothing cannot pass for Calm (0).
int Number(const DemoEnums& e, const std::string& field) {
  if (field == "mode") return static_cast<int>(e.mode);
  if (field == "gap") return static_cast<int>(e.gap);
  if (field == "colors") return static_cast<int>(e.colors);
  return e.modes.empty() ? -1 : static_cast<int>(e.modes.back());
}

// The value is pasted in as raw JSON, so a name brings its own quotes and a list its brackets;
// nothing is escaped here.
std::string EnumScene(const std::string& field, const std::string& value) {
  return "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"DemoEnums\", \"fields\": {\"" + field +
         "\": " + value + "}}]}]}";
}

class EnumFields : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    ComponentRegistry::Instance().Register<DemoEnums>("DemoEnums");
  }
};

TEST_F(EnumFields, ANameOrANumberIsReadAndAnythingElseRefusedWithOneLine) {
  for (const EnumCase& c : kEnumCases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.value);
    SceneReadResult r = SceneReader::ReadText(EnumScene(c.field, c.value), "enums.json");
    if (!c.refusal) {
      // Stops the test here on a failed read, since roots[0] is dereferenced below.
      ASSERT_TRUE(r.ok()) << r.error;
      ASSERT_EQ(r.roots.size(), 1u);
      EXPECT_EQ(Number(*r.roots[0]->GetComponent<DemoEnums>(), c.field), c.expected);
      continue;
    }
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.roots.empty());
    const std::string where =
        "enums.json: object \"A\": component \"DemoEnums\": field \"" + std::string(c.field) + "\": ";
    // Searching backwards from position 0 can match only at the very start, so the error has to
    // open with this path from file to field.
    EXPECT_EQ(r.error.rfind(where, 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.refusal), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST_F(EnumFields, AFieldReadByNameIsWrittenAsItsNumberAndReadsBack) {
  // Red 1 + Green 2 make 3, a combination that has no name in the list.
  SceneReadResult r = SceneReader::ReadText(EnumScene("colors", "[\"Red\", \"Green\"]"), "enums.json");
  ASSERT_TRUE(r.ok()) << r.error;
  Json written = SceneWriter::Write({r.roots[0].get()});
  const Json& fields = written["objects"][0]["components"][0]["fields"];
  EXPECT_EQ(fields["colors"], 3);
  // The scene text left mode out, so it kept its initial Calm and is still written.
  EXPECT_EQ(fields["mode"], 0);
  SceneReadResult again = SceneReader::ReadDocument(written, "written.json");
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(again.roots[0]->GetComponent<DemoEnums>()->colors, static_cast<DemoColors>(3));
}

}  // namespace
