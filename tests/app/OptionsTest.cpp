// The holeway command line: values it takes, and values it refuses with exit code 2 and one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Options.h"

namespace {

ParseOutcome Parse(std::vector<std::string> args, AppOptions& out) {
  args.insert(args.begin(), "holeway");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(Options, TakesEveryOption) {
  auto dir = std::filesystem::temp_directory_path();
  auto script = dir / "holeway-options-script.txt";
  { std::ofstream(script) << "1 1 1\n"; }
  AppOptions o;
  ParseOutcome r = Parse({"--level", "3", "--headless", "--frames", "120", "--seed", "4294967295", "--input",
                          script.string(), "--record", (dir / "rec.txt").string(), "--data-dir", dir.string(),
                          "--width", "800", "--height", "600"},
                         o);
  ASSERT_TRUE(r.run) << r.message;
  EXPECT_EQ(o.level, 3);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.inputPath, script.string());
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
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
  };
  for (const Case& c : cases) {
    AppOptions o;
    ParseOutcome r = Parse(c.args, o);
    std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_FALSE(r.run) << shown;
    EXPECT_EQ(r.exitCode, 2) << shown;
    EXPECT_NE(r.message.find(c.fragment), std::string::npos) << shown << " -> " << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << shown << " -> " << r.message;
  }
}

TEST(Options, HelpExitsCleanly) {
  AppOptions o;
  ParseOutcome r = Parse({"--help"}, o);
  EXPECT_FALSE(r.run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.message.find("--input"), std::string::npos);
}

}  // namespace
