// `holeway --analytics-dump`: the outbox of a data folder as JSON lines, read by another process.
#include <gtest/gtest.h>

#include "AnalyticsTestKit.h"
#include "analytics/AnalyticsHelper.h"
#include "app/Harness.h"

namespace {

using namespace analyticstest;

using AnalyticsDumpTest = OutboxTest;

// Splits at '\n' and keeps a last piece that has no newline. "a\nb\n" gives two lines, not a third
// empty one, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) out.push_back(text.substr(start, nl - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// The ids run on across the clients, as all share one table. The flush after each level event
// leaves no row of its own.
const std::vector<std::string> kWonLevel2 = {
    R"({"id":1,"client":"social","name":"activate_app","parameters":[]})",
    R"({"id":2,"client":"events","name":"level_start","parameters":[["level","text","Level_2"]]})",
    R"({"id":3,"client":"progression","name":"start","parameters":[["part1","text","Game"],["part2","text","Level_2"]]})",
    R"({"id":4,"client":"events","name":"level_finish","parameters":[["level","text","Level_2"],["result","bool",true],["time","float",0.0],["progress","int",100]]})",
    R"({"id":5,"client":"progression","name":"complete","parameters":[["part1","text","Game"],["part2","text","Level_2"]]})",
};

TEST_F(AnalyticsDumpTest, PrintsOneLinePerReadableEventOldestFirst) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::vector<std::string> lines;
    int errorLines;  // lines on stderr
    int exitCode;
  };
  auto wonLevel2 = [] {
    AnalyticsHelper::Init();
    AnalyticsHelper::OnLevelStarted(2);
    AnalyticsHelper::CompleteLevel(2);
  };
  // The unreadable row takes id 6, so the event appended after it is 7; the gap shows that the row
  // was skipped, not renumbered.
  std::vector<std::string> withoutBroken = kWonLevel2;
  withoutBroken.push_back(R"({"id":7,"client":"events","name":"after","parameters":[["n","int",-1]]})");
  const Case cases[] = {
      {"a won level", wonLevel2, kWonLevel2, 0, 0},
      {"a broken row among them",
       [&] {
         // '[[' is not complete JSON, so this row costs one line on stderr, while the rows around
         // it still print and the exit code stays 0.
         wonLevel2();
         WriteRaw("INSERT INTO analytics_outbox (client, name, parameters) VALUES ('events', 'broken', '[[')");
         AnalyticsOutbox::Append("events", "after", {Int("n", -1)});
       },
       withoutBroken, 1, 0},
      {"names and texts that need escaping",
       [] {
         // The newline in the name has to come out as a backslash and an n; a raw one would split
         // the event over two lines.
         AnalyticsHelper::SendYandexEvent("say \"hi\"\n", {Text("t", "tab\there"), Float("f", -0.5f)});
       },
       {R"({"id":1,"client":"events","name":"say \"hi\"\n","parameters":[["t","text","tab\there"],["f","float",-0.5]]})"},
       0, 0},
      {"a folder where nothing was ever stored", [] {}, {}, 0, 0},
      {"a preference file that is a folder",
       [&] { fs::create_directories(File() / "inside"); }, {}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole folder goes, since the last case leaves a directory where the preference file
    // belongs and earlier ones leave rows that would shift the ids.
    fs::remove_all(dir);
    fs::create_directories(dir);
    World run;  // each case is a run of its own
    c.setUp();
    // Closes this process's connection before the other process opens the same file.
    Preferences::Close();
    harness::ScratchDir scratch;
    harness::RunResult r = harness::Run({"--analytics-dump", "--data-dir", dir.string()}, "", scratch);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(Lines(r.out), c.lines);
    EXPECT_EQ(static_cast<int>(Lines(r.err).size()), c.errorLines) << r.err;
  }
}

// Two levels are missing, and the check is on the upper one, so creating even the parent folder
// fails the test.
TEST_F(AnalyticsDumpTest, DumpingAFolderThatDoesNotExistCreatesNothing) {
  fs::path missing = dir / "not" / "yet";
  harness::ScratchDir scratch;
  harness::RunResult r = harness::Run({"--analytics-dump", "--data-dir", missing.string()}, "", scratch);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir / "not"));
}

}  // namespace
