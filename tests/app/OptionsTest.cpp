// The holeway command line: values it takes, and values it refuses with exit code 2 and one line.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Options.h"

namespace {

// Checks ParseOptions directly, without starting the game: each test builds an argument list,
// passes it through Parse and inspects the returned ParseOutcome and the filled AppOptions.
// Accepted lists are judged by the option fields, refused ones by the run flag, the exit code and
// the message text. Since some options are checked against the file system, tests create the files
// they name beforehand and remove them at the end. The recording test also changes
// HOLEWAY_DATA_DIR for the whole process and puts it back before it returns.
ParseOutcome Parse(std::vector<std::string> args, AppOptions& out) {
  args.insert(args.begin(), "holeway");
  std::vector<const char*> argv;
  // Pointers are taken only after the program name is inserted, because the insertion moves the
  // strings and would leave earlier pointers dangling. They point into args, so they are valid
  // only until Parse returns.
  for (auto& a : args) argv.push_back(a.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(Options, TakesEveryOption) {
  auto dir = std::filesystem::temp_directory_path();
  // The script has to exist before parsing, since --input refuses a missing file.
  auto script = dir / "holeway-options-script.txt";
  { std::ofstream(script) << "1 1 1\n"; }
  AppOptions o;
  // The seed is 2^32 - 1, the largest accepted; the refusal cases try 4294967296, one more.
  ParseOutcome r = Parse({"--level", "3", "--headless", "--frames", "120", "--seed", "4294967295", "--input",
                          script.string(), "--record", (dir / "holeway-options-rec.txt").string(), "--data-dir",
                          (dir / "holeway-options-data").string(), "--width", "800", "--height", "600"},
                         o);
  ASSERT_TRUE(r.run) << r.message;
  EXPECT_EQ(o.level, 3);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.inputPath, script.string());
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);

  // A second list is needed because --scene cannot be combined with --level, nor --random-dig with
  // --input. It also tries two edge values: 0 for --random-dig and the highest frame count,
  // 10000000.
  AppOptions more;
  ASSERT_TRUE(Parse({"--scene", script.string(), "--random-dig", "0", "--digest", "--memory", "--frames", "10000000"},
                    more).run);
  EXPECT_EQ(more.scenePath, script.string());
  EXPECT_EQ(more.randomDig, 0u);
  EXPECT_TRUE(more.digest);
  EXPECT_TRUE(more.memory);
  EXPECT_EQ(more.frames, 10000000);
  std::filesystem::remove(script);

  AppOptions defaults;
  ASSERT_TRUE(Parse({}, defaults).run);
  EXPECT_FALSE(defaults.level);  // the saved level
  EXPECT_FALSE(defaults.frames);
  EXPECT_FALSE(defaults.headless);
}

TEST(Options, RefusesBadValuesWithOneLineAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  auto dir = std::filesystem::temp_directory_path();
  // A real file, so the cases that pair --input or --scene with a conflicting option are refused
  // for the pairing and not for a missing file.
  auto script = (dir / "holeway-options-refusals.txt").string();
  { std::ofstream(script) << "1 1 1\n"; }
  // 5 + 1100 = 1105 characters, past the 1024 limit on paths.
  const std::string longPath = "/tmp/" + std::string(1100, 'a');
  // A fragment that is just an option name only proves that the message names the option; a longer
  // one pins the reason or the echoed value. 4294967297 is 2^32 + 1, which would pass as level 1
  // if it were cut to 32 bits before the range check.
  const std::vector<Case> cases = {
      {{"--level", "0"}, "--level"},
      {{"--level", "-2"}, "--level"},
      {{"--level", "two"}, "--level"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "1.5"}, "--frames"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--width", "10"}, "--width"},
      {{"--height", "99999"}, "--height"},
      {{"--input", "/no/such/script.txt"}, "--input"},
      {{"--record", "/no/such/folder/rec.txt"}, "--record"},
      {{"--screenshot", "/tmp"}, "--screenshot"},
      {{"--headless", "--screenshot", "/tmp/x.png"}, "--screenshot needs a window"},
      {{"--data-dir", "/etc/hostname"}, "--data-dir"},
      {{"--fast"}, "--fast"},
      {{"--level"}, "--level"},
      // Beyond every type's range, shown as typed.
      {{"--frames", "10000001"}, "--frames must be a whole number from 1 to 10000000, got '10000001'"},
      {{"--frames", "99999999999999999999999"}, "got '99999999999999999999999'"},
      {{"--level", "4294967297"}, "got '4294967297'"},
      {{"--width", "-9223372036854775809"}, "got '-9223372036854775809'"},
      {{"--seed", "0x10"}, "got '0x10'"},
      {{"--random-dig", "-1"}, "--random-dig"},
      // Control bytes are escaped, so the line stays one line and cannot drive a terminal.
      {{"--level", "3\n\x1b[2J"}, "got '3\\n\\x1b[2J'"},
      {{"--fa\rst"}, "--fa\\rst"},
      {{"--" + std::string(100000, 'z')}, "--zzz"},
      {{"--input", "/no/such\nscript"}, "/no/such\\nscript"},
      {{"--input", longPath}, "--input: the path is longer than 1024 characters"},
      {{"--record", ""}, "--record: the path is empty"},
      {{"--scene", "/no/such/scene.json"}, "--scene: no scene file"},
      {{"--scene", script, "--level", "2"}, "--scene and --level"},
      {{"--input", script, "--random-dig", "3"}, "--input and --random-dig"},
      {{"--input", script, "--record", script}, "is the --input script"},
      {{"--record", "/dev/null"}, "not a regular file"},
      {{"--screenshot", "/dev/null"}, "not a regular file"},
      {{"--record", "/tmp/x.txt", "--screenshot", "/tmp/./x.txt"}, "name the same file"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    ParseOutcome r = Parse(c.args, o);
    std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_FALSE(r.run) << shown;
    EXPECT_EQ(r.exitCode, 2) << shown;
    EXPECT_NE(r.message.find(c.fragment), std::string::npos) << shown << " -> " << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << shown << " -> " << r.message;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
    // and fail the comparison.
    for (char ch : r.message) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << shown << " -> " << r.message;
    // The bound holds even for the option of 100,000 letters, so long input has to be shortened in
    // the message.
    EXPECT_LE(r.message.size(), 320u) << shown;
  }
  std::filesystem::remove(script);
}

TEST(Options, HelpExitsCleanly) {
  AppOptions o;
  // Help also leaves run false, so only the exit code tells it apart from a refusal.
  ParseOutcome r = Parse({"--help"}, o);
  EXPECT_FALSE(r.run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.message.find("--input"), std::string::npos);
}

// A recording named onto the save store, a scene or the project file wrote over it. It may only
// go to a new file or over an earlier recording, outside the data and assets folders.
TEST(Options, RefusesARecordingThatWouldWriteOverSomethingElse) {
  namespace fs = std::filesystem;
  // mkdtemp replaces the X's in place, so this must be a writable array, and root may be read from
  // it only after the call.
  char pattern[] = "/tmp/holeway-record-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  const fs::path data = root / "data", assets = root / "assets";
  fs::create_directories(data);
  fs::create_directories(assets / "levels");
  // Contents matter outside the data and assets folders: old-recording.txt reads as an input
  // script and may be replaced, while scene.json beside it may not.
  std::ofstream(data / "preferences.db") << "SQLite format 3";
  std::ofstream(assets / "project.json") << "{}";
  std::ofstream(assets / "levels" / "level1.json") << "{\"objects\": []}";
  std::ofstream(root / "scene.json") << "{\"objects\": []}";
  std::ofstream(root / "old-recording.txt") << "screen 1280 720\n1 2 3\n";
  std::ofstream(root / "empty.txt");
  // A path through this link never spells out the data folder, so it is recognised only if links
  // are resolved.
  fs::create_symlink(data, root / "link-to-data");

  struct Case {
    const char* what;
    fs::path record;
    std::vector<std::string> more;  // options besides --record
    const char* refusal;            // a fragment of the line; "" when the recording may go there
  };
  const std::vector<std::string> given = {"--data-dir", data.string(), "--assets", assets.string()};
  // Two cases leave out a folder option on purpose: without --data-dir the folder comes from
  // HOLEWAY_DATA_DIR, and without --assets the game's own assets must still be protected.
  const Case cases[] = {
      {"the save store", data / "preferences.db", given, "is in the data folder"},
      {"a new file in the data folder", data / "rec.txt", given, "where the saved progress is kept"},
      {"the data folder through a link", root / "link-to-data" / "rec.txt", given, "is in the data folder"},
      {"the usual data folder", data / "rec.txt", {"--assets", assets.string()}, "is in the data folder"},
      {"the project file", assets / "project.json", given, "is in the game's assets folder"},
      {"a level", assets / "levels" / "level1.json", given, "is in the game's assets folder"},
      {"the game's own assets", fs::path(HOLEWAY_SOURCE_DIR) / "assets" / "project.json", {"--data-dir", data.string()},
       "is in the game's assets folder"},
      {"a scene file elsewhere", root / "scene.json", given, "exists and is not an input script"},
      {"an earlier recording", root / "old-recording.txt", given, ""},
      {"an empty file", root / "empty.txt", given, ""},
      {"a new file", root / "new.txt", given, ""},
  };
  const char* outer = std::getenv("HOLEWAY_DATA_DIR");
  // The value is copied because setenv may invalidate the pointer from getenv; afterwards outer
  // only tells whether the variable was set at all.
  const std::string kept = outer ? outer : "";
  setenv("HOLEWAY_DATA_DIR", data.c_str(), 1);  // the usual folder, when no --data-dir is given
  // Checks in this loop are EXPECTs, which carry on after a failure; an ASSERT would return early
  // and skip restoring the environment and removing the folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--record", c.record.string()};
    args.insert(args.end(), c.more.begin(), c.more.end());
    AppOptions o;
    ParseOutcome r = Parse(args, o);
    // Accepted cases stop here, as the checks below apply to refusals and an empty fragment would
    // match any message.
    if (*c.refusal == '\0') {
      EXPECT_TRUE(r.run) << r.message;
      continue;
    }
    EXPECT_FALSE(r.run);
    EXPECT_EQ(r.exitCode, 2);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.message.rfind("holeway: --record: ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find(c.refusal), std::string::npos) << r.message;
  }
  if (outer)
    setenv("HOLEWAY_DATA_DIR", kept.c_str(), 1);
  else
    unsetenv("HOLEWAY_DATA_DIR");
  // remove_all deletes the symlink itself without following it.
  fs::remove_all(root);
}

}  // namespace
