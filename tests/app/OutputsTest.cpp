// What a run writes: the recording as it plays (a killed run keeps it), the screenshot only
// when whole, and a failed write (a full disk, here a file size limit) as a non-zero exit and
// one line.
#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "engine/input/InputScript.h"

namespace {

using harness::DigestOf;
using harness::RunResult;

using Outputs = harness::GameTest;

// Lines about the outputs, leaving out those of the saved progress and the analytics outbox,
// which a full disk fails as well (each reports its own trouble).
int OutputLines(const std::string& s) {
  std::istringstream in(s);
  int n = 0;
  for (std::string line; std::getline(in, line);)
    n += line.rfind("[error] Preferences:", 0) != 0 && line.rfind("[error] AnalyticsOutbox:", 0) != 0;
  return n;
}

TEST_F(Outputs, AKilledRunKeepsTheRecordingOfWhatItPlayed) {
  const std::string rec = scratch / "rec.txt";
  RunResult killed = Play({"--frames", "10000000", "--random-dig", "5", "--record", rec}, true,
                          harness::Limits::KillWhen(rec, 40000));
  ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
  std::string error;
  auto script = InputScript::Load(rec, error);
  ASSERT_TRUE(script) << error;
  ASSERT_GT(script->frames.size(), 500u);

  // The frames kept replay to where the random digger had got.
  std::string frames = std::to_string(script->frames.size());
  RunResult replayed = Play({"--frames", frames, "--input", rec, "--digest"}, true);
  RunResult digger = Play({"--frames", frames, "--random-dig", "5", "--digest"}, true);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(DigestOf(replayed), DigestOf(digger));
}

TEST_F(Outputs, AFullDiskFailsTheRunWithOneLine) {
  // The header fits; a few hundred frames later the disk is full.
  const std::string rec = scratch / "rec.txt";
  RunResult record = Play({"--frames", "5000", "--random-dig", "5", "--record", rec}, true, harness::Limits::FileSize(8192));
  EXPECT_EQ(record.exitCode, 1);
  EXPECT_NE(record.err.find("rec.txt"), std::string::npos) << record.err;
  EXPECT_NE(record.err.find("disk"), std::string::npos) << record.err;
  EXPECT_EQ(OutputLines(record.err), 1) << record.err;
  std::string error;
  auto kept = InputScript::Load(rec, error);
  ASSERT_TRUE(kept) << error;  // what was written before the failure still reads
  EXPECT_GT(kept->frames.size(), 100u);
  const std::string bytes = harness::ReadAll(rec);
  EXPECT_LE(bytes.size(), 8192u);
  EXPECT_EQ(bytes.back(), '\n') << "the file ends on its last whole line, not on half of the next";

  // Not even the header fits: refused before the first frame, so no closing line (the limit
  // cuts the error line short, so only its start is there).
  RunResult early = Play({"--frames", "50", "--record", scratch / "early.txt"}, true, harness::Limits::FileSize(16));
  EXPECT_EQ(early.exitCode, 1);
  EXPECT_EQ(early.err.rfind("holeway: ", 0), 0u) << early.err;
  EXPECT_TRUE(early.out.empty()) << early.out;

  // A screenshot that does not fit leaves neither a picture nor its temporary file behind.
  const std::string shot = scratch / "shots/last.png";
  std::filesystem::create_directories(scratch / "shots");
  RunResult screenshot = Play({"--frames", "10", "--screenshot", shot}, false, harness::Limits::FileSize(16384));
  EXPECT_EQ(screenshot.exitCode, 1);
  EXPECT_NE(screenshot.err.find("last.png"), std::string::npos) << screenshot.err;
  EXPECT_EQ(OutputLines(screenshot.err), 1) << screenshot.err;
  EXPECT_TRUE(std::filesystem::is_empty(scratch / "shots"));
}

TEST_F(Outputs, AnOutputThatCannotBeCreatedStopsTheRunBeforeItsFirstFrame) {
  // /proc takes no new files, not even from root.
  const std::vector<std::pair<std::vector<std::string>, bool>> runs = {
      {{"--record", "/proc/holeway-rec.txt"}, true},
      {{"--screenshot", "/proc/holeway-shot.png"}, false},
  };
  for (auto [args, headless] : runs) {
    args.insert(args.end(), {"--frames", "30"});
    RunResult r = Play(args, headless);
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_NE(r.err.find("/proc/holeway-"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << "no closing line: nothing was played";
  }
}

TEST_F(Outputs, AScreenshotReplacesAnOldOneOnlyWhenWhole) {
  const std::string shot = scratch / "last.png";
  std::ofstream(shot) << "old picture";
  RunResult failed = Play({"--frames", "5", "--screenshot", shot}, false, harness::Limits::FileSize(16384));
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(harness::ReadAll(shot), "old picture");

  RunResult ok = Play({"--frames", "5", "--screenshot", shot}, false);
  ASSERT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(harness::ReadAll(shot).substr(1, 3), "PNG");
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path))
    EXPECT_EQ(entry.path().string().find(".partial-"), std::string::npos) << entry.path();
}

TEST_F(Outputs, RecordingOntoTheReplayedScriptIsRefused) {
  const std::string script = scratch / "script.txt";
  const std::string text = "screen 1280 720\n30x 1 700 300\n";
  std::ofstream(script) << text;
  std::filesystem::create_directories(scratch / "sub");
  for (const std::string& rec : {script, scratch / "sub/../script.txt"}) {
    RunResult r = Play({"--frames", "60", "--input", script, "--record", rec}, true);
    EXPECT_EQ(r.exitCode, 2) << rec;
    EXPECT_NE(r.err.find("--record"), std::string::npos) << r.err;
    EXPECT_EQ(harness::ReadAll(script), text);
  }
}

// A recording named onto the save store or the project file wrote over it.
TEST_F(Outputs, ARecordingOntoTheSaveStoreOrTheProjectFileIsRefusedAndBothAreUntouched) {
  std::filesystem::copy(harness::kDigField, scratch / "field", std::filesystem::copy_options::recursive);
  const std::string assets = scratch / "field";
  RunResult first = Play({"--frames", "5", "--assets", assets}, true);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  for (const std::string& target : {scratch / "data/preferences.db", assets + "/project.json"}) {
    const std::string before = harness::ReadAll(target);
    ASSERT_FALSE(before.empty()) << target;
    RunResult r = Play({"--frames", "5", "--assets", assets, "--record", target}, true);
    EXPECT_EQ(r.exitCode, 2) << target;
    EXPECT_EQ(r.err.rfind("holeway: --record: ", 0), 0u) << r.err;
    EXPECT_EQ(harness::ReadAll(target), before) << target;
  }
}

}  // namespace
