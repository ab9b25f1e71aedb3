// holeway --replay FILE: a recorded script watched in the window. The option names its level from
// a solution's file name, refuses what it cannot play with one line, and the window run plays
// the script's presses through the same path as a headless run (a solution wins there too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Harness.h"
#include "app/Options.h"

namespace {

// Checks replaying at two depths: ParseReplay calls the parser directly to see which level and
// path it settles on or why it refuses, and the later tests start the executable through the
// harness. As the parser takes an argv, the program name goes in first and the pointers are
// gathered afterwards, since they point into args and must stay valid through the call. The
// fixture's scratch folder holds the scripts, whose file names matter because a leading number
// selects the level.
ParseOutcome ParseReplay(std::vector<std::string> args, AppOptions& out) {
  args.insert(args.begin(), "holeway");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

class Replay : public ::testing::Test {
 protected:
  // Writes the script and returns its path. The stream is a temporary that closes at the end of
  // its statement, so the text is on disk before the path is used; the default text is for tests
  // that care only about the name.
  std::string Script(const std::string& name, const std::string& text = "1 1 1\n") {
    std::string path = scratch / name;
    std::ofstream(path) << text;
    return path;
  }
  harness::ScratchDir scratch;
};

TEST_F(Replay, ASolutionsFileNameGivesTheLevelUnlessOneIsGiven) {
  const std::pair<const char*, int> cases[] = {{"7.txt", 7}, {"12-lose.txt", 12}};
  for (auto [name, level] : cases) {
    AppOptions o;
    ParseOutcome r = ParseReplay({"--replay", Script(name)}, o);
    ASSERT_TRUE(r.run) << r.message;
    EXPECT_TRUE(o.replay);
    // The replayed file lands in the same field as an --input script, with the replay flag to tell
    // them apart.
    EXPECT_EQ(o.inputPath, scratch / name);
    EXPECT_EQ(o.level, level) << name;
  }
  AppOptions given;
  // The file name says 7 and the option says 2: the option wins.
  ASSERT_TRUE(ParseReplay({"--replay", Script("7.txt"), "--level", "2"}, given).run);
  EXPECT_EQ(given.level, 2);
  AppOptions unnamed;
  ASSERT_TRUE(ParseReplay({"--replay", Script("mine.txt")}, unnamed).run);
  EXPECT_FALSE(unnamed.level) << "no number in the name: the saved level";
}

TEST_F(Replay, RefusesWhatItCannotPlayWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // This file exists, so the rows that use it are refused for the options beside it, not for a
  // missing script.
  const std::string script = Script("3.txt");
  const Case cases[] = {
      {{"--replay", scratch / "missing.txt"}, "--replay: no input script at"},
      {{"--replay", script, "--headless"}, "--replay plays in the window"},
      {{"--replay", script, "--input", script}, "leave out --input and --random-dig"},
      {{"--replay", script, "--random-dig", "1"}, "leave out --input and --random-dig"},
      {{"--replay", ""}, "--replay: the path is empty"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    ParseOutcome r = ParseReplay(c.args, o);
    EXPECT_FALSE(r.run);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(c.fragment), std::string::npos) << r.message;
    // The parser's message carries no line break of its own; the executable's error output,
    // checked in the next test, ends with one.
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
  }
}

TEST_F(Replay, AMalformedScriptIsOneLineNamingTheFileBeforeAnyWindowOpens) {
  // No display at all: the refusal comes before the window would be needed.
  harness::RunResult r = harness::Run({"--replay", Script("4.txt", "1 640\n"), "--data-dir", scratch / "data"}, "", scratch);
  // The script's line "1 640" stops after one coordinate. The exit code is the same 2 as for a bad
  // option, although here the fault lies in the file's content.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("4.txt"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(Replay, TheWindowPlaysTheSolutionToTheSameWin) {
  // Declared before the run and kept to the end of the test, because the child process draws on
  // this display.
  harness::VirtualDisplay display;
  std::string error;
  ASSERT_TRUE(display.Start(error)) << error;
  const std::string solution = std::string(HOLEWAY_SOURCE_DIR) + "/assets/solutions/1.txt";
  // No --level is passed, so level 1 can only come from the name 1.txt. The window is 1280 by 720,
  // the size the headless playthroughs use for the same solutions.
  harness::RunResult r = harness::Run({"--replay", solution, "--frames", "900", "--data-dir", scratch / "data",
                                       "--width", "1280", "--height", "720"},
                                      display.display(), scratch);
  // Stops here on a failed run, whose last line may not be JSON and would make the parse throw,
  // hiding the error text.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto line = nlohmann::json::parse(r.LastLine());
  EXPECT_EQ(line["level"], 1) << "from the file name";
  EXPECT_EQ(line["result"], "win") << line.dump();
  EXPECT_EQ(line["stars"], 3);
}

}  // namespace
