// The durable outbox: what the local clients leave in it, in which order, across runs of the
// program; what it refuses to store; how it reads rows that are not its own; how a transport
// drains it.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "AnalyticsTestKit.h"
#include "analytics/AnalyticsHelper.h"
#include "analytics/AnalyticsTransport.h"
#include "engine/Log.h"

namespace {

using namespace analyticstest;

// An expected event without its id; ExpectRows checks ids by their order alone.
struct Row {
  std::string client;
  std::string name;
  AnalyticsParameters parameters;
};

// A size mismatch returns from this helper before anything is indexed. It does not end the calling
// test, which goes on with its next line.
void ExpectRows(const std::vector<AnalyticsEvent>& got, const std::vector<Row>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + AnalyticsEventJsonLine(got[i]));
    EXPECT_EQ(got[i].client, expected[i].client);
    EXPECT_EQ(got[i].name, expected[i].name);
    EXPECT_EQ(got[i].parameters, expected[i].parameters) << Shown(expected[i].parameters);
    // Ids must rise but may leave gaps, as they do where unreadable rows lie between two events.
    if (i > 0) {
      EXPECT_GT(got[i].id, got[i - 1].id);
    }
  }
}

// What one run that starts level `level` and ends it leaves in the outbox.
std::vector<Row> RunOfLevel(int level, bool won) {
  std::string name = "Level_" + std::to_string(level);
  AnalyticsParameters parts = {Text("part1", "Game"), Text("part2", name)};
  // Five rows per run: flushes and the progression client's initialisation leave nothing in the
  // outbox.
  return {
      {"social", "activate_app", {}},
      {"events", "level_start", {Text("level", name)}},
      {"progression", "start", parts},
      {"events", "level_finish",
       {Text("level", name), Bool("result", won), Float("time", 0.0f), Int("progress", won ? 100 : 0)}},
      {"progression", won ? "complete" : "fail", parts},
  };
}

// One whole run as the facade sees it. No World is running, so the finish event carries a time of
// 0, as RunOfLevel expects.
void PlayLevel(int level, bool won) {
  AnalyticsHelper::Init();
  AnalyticsHelper::OnLevelStarted(level);
  if (won)
    AnalyticsHelper::CompleteLevel(level);
  else
    AnalyticsHelper::FailLevel(level);
}

TEST_F(OutboxTest, LevelReportsKeepTheirOrderAndKindsAcrossARestartOfTheProgram) {
  LogCapture log;
  ASSERT_EQ(RunInChild([] {
              // Runs in a forked child, whose exit ends that run; what this process reads next can
              // only have come through the file.
              PlayLevel(4, true);
              return 0;
            }),
            0);
  ExpectRows(ReadAll(), RunOfLevel(4, true));

  // This process is the next run: its events follow the earlier run's, which stay as they were.
  PlayLevel(5, false);
  std::vector<Row> both = RunOfLevel(4, true);
  for (Row& r : RunOfLevel(5, false)) both.push_back(r);
  ExpectRows(ReadAll(), both);
  Preferences::Close();
  // After the close the rows are read from a reopened file. Pages of 3 split the 10 rows as 3, 3,
  // 3 and 1, so the page borders fall inside a run.
  ExpectRows(ReadAll(/*pageSize=*/3), both);
  EXPECT_EQ(AnalyticsOutbox::Count(), 10);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(OutboxTest, ValuesOfEveryKindComeBackExactly) {
  // The order matters: the sign check below finds "negative zero" by its index, 7. The texts and
  // numbers sit at the edges of their kinds, such as a text of exactly the longest length and the
  // smallest float above zero.
  const AnalyticsParameters values = {
      Text("empty", ""),
      Text("awkward", "quote \" backslash \\ newline \n tab \t nul " + std::string(1, '\0') + " end"),
      Text("unicode", "ünïcødé ✓ 関"),
      Text("longest", std::string(AnalyticsOutbox::kMaxTextLength, 'x')),
      Bool("yes", true),
      Bool("no", false),
      Float("zero", 0.0f),
      Float("negative zero", -0.0f),
      Float("tenth", 0.1f),
      Float("third", 1.0f / 3.0f),
      Float("largest", FLT_MAX),
      Float("smallest", std::numeric_limits<float>::denorm_min()),
      Float("negative", -12.375f),
      Int("zero int", 0),
      Int("min", INT32_MIN),
      Int("max", INT32_MAX),
      Int("hundred", 100),
  };
  ASSERT_GT(AnalyticsOutbox::Append("events", "kinds", values), 0);
  // Makes the read below open the file again.
  Preferences::Close();
  auto events = ReadAll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].parameters, values) << Shown(events[0].parameters);
  // Needs its own check because -0.0f == 0.0f is true, so a comparison of values alone would not
  // notice a lost sign.
  EXPECT_TRUE(std::signbit(events[0].parameters[7].second.real)) << "-0 keeps its sign";

  // Floats are written as the short decimal that reads back as the same float.
  std::string line = AnalyticsEventJsonLine(events[0]);
  // Widened to a double, 0.1f would print as 0.10000000149011612.
  EXPECT_NE(line.find(R"(["tenth","float",0.1])"), std::string::npos) << line;
  EXPECT_NE(line.find(R"(["hundred","int",100])"), std::string::npos) << line;
  // The ".0" keeps a whole float apart from an int in the printed line.
  EXPECT_NE(line.find(R"(["zero","float",0.0])"), std::string::npos) << line;
}

// The refused cases break one rule each, mostly by a single step past the limit, and the last two
// sit exactly on a limit. Together they pin each border from both sides where it has one.
TEST_F(OutboxTest, AnEventOverALimitIsRefusedWithOneLineAndNothingStored) {
  AnalyticsParameters tooMany;
  // The <= adds one parameter more than allowed; justEnough drops the last one and so holds
  // exactly the limit. The keys are numbered because a repeated key would be refused for another
  // reason.
  for (size_t i = 0; i <= AnalyticsOutbox::kMaxParameters; ++i) tooMany.push_back(Int("p" + std::to_string(i), 1));
  AnalyticsParameters justEnough(tooMany.begin(), tooMany.end() - 1);
  // Exactly the allowed length. Client names, event names and keys share this limit, so one more
  // letter makes each of them too long.
  const std::string longest(AnalyticsOutbox::kMaxNameLength, 'n');
  struct Case {
    const char* name;
    std::string client, event;
    AnalyticsParameters parameters;
    bool stored;
  };
  const Case cases[] = {
      {"no client", "", "e", {}, false},
      {"a client name too long", longest + "n", "e", {}, false},
      {"no event name", "events", "", {}, false},
      {"an event name too long", "events", longest + "n", {}, false},
      {"too many parameters", "events", "e", tooMany, false},
      {"an empty key", "events", "e", {Int("", 1)}, false},
      {"a key too long", "events", "e", {Int(longest + "k", 1)}, false},
      {"a key given twice", "events", "e", {Int("level", 1), Text("level", "Level_1")}, false},
      {"a text too long", "events", "e", {Text("t", std::string(AnalyticsOutbox::kMaxTextLength + 1, 't'))}, false},
      {"not a number", "events", "e", {Float("time", std::nanf(""))}, false},
      {"an infinite float", "events", "e", {Float("time", -std::numeric_limits<float>::infinity())}, false},
      {"every limit just met", longest, longest, justEnough, true},
      {"the longest key", "events", "e", {Int(longest, 1)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture per case, so the error count starts at zero.
    LogCapture log;
    // Accepted events stay for the later cases, so the count is compared with the one just before.
    int64_t before = AnalyticsOutbox::Count();
    int64_t id = AnalyticsOutbox::Append(c.client, c.event, c.parameters);
    // An accepted event returns its row id, which is positive; a refused one returns nothing above
    // zero.
    EXPECT_EQ(id > 0, c.stored);
    EXPECT_EQ(AnalyticsOutbox::Count(), before + (c.stored ? 1 : 0));
    // Must hold before the line below reads the first log entry.
    ASSERT_EQ(log.CountLevel(LogLevel::Error), c.stored ? 0 : 1);
    if (!c.stored) {
      EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);
    }
  }
}

// Puts unreadable rows between two good events and reads them at several page sizes. Each bad row
// has to cost one short log line that names the file and the row, and must neither stop the read
// nor change the table.
TEST_F(OutboxTest, RowsThatAreNotOursAreSkippedWithOneLineEachAndTheRestReadInOrder) {
  // Takes id 1, so the bad rows that follow are numbered from 2.
  ASSERT_GT(AnalyticsOutbox::Append("events", "first", {Int("n", 1)}), 0);
  struct Bad {
    const char* name;
    std::string client, event, parameters;
    const char* why;  // a part of the log line
  };
  const Bad bad[] = {
      {"parameters that are not JSON", "events", "e", "[[\"level\",\"text\",", "parameters"},
      {"parameters in an object", "events", "e", R"({"level":"Level_1"})", "not an array"},
      {"a pair instead of a triple", "events", "e", R"([["level","Level_1"]])", "not [key, kind, value]"},
      {"an unknown kind", "events", "e", R"([["level","colour","red"]])", "kind"},
      {"a fraction as an int", "events", "e", R"([["progress","int",1.5]])", "kind"},
      {"an int beyond 32 bits", "events", "e", R"([["progress","int",3000000000]])", "kind"},
      {"a negative int beyond 32 bits", "events", "e", R"([["progress","int",-3000000000]])", "kind"},
      {"a float beyond a float", "events", "e", R"([["time","float",1e39]])", "kind"},
      {"a float that rounds to infinity", "events", "e", R"([["time","float",3.4028236e38]])", "kind"},
      {"a text as a bool", "events", "e", R"([["result","bool","true"]])", "kind"},
      {"a key given twice", "events", "e", R"([["a","int",1],["a","int",2]])", "twice"},
      {"an empty key", "events", "e", R"([["","int",1]])", "key"},
      {"a text too long", "events", "e", "[[\"t\",\"text\",\"" + std::string(AnalyticsOutbox::kMaxTextLength + 1, 'x') + "\"]]",
       "kind"},
      {"nesting far too deep", "events", "e", std::string(100000, '[') + std::string(100000, ']'), "deep"},
      {"bytes that are not UTF-8", "events", "e", "[[\"t\",\"text\",\"\xff\xfe\"]]", "parameters"},
      {"an empty client", "", "e", "[]", "client"},
      {"an event name too long", "events", std::string(300, 'n'), "[]", "name"},
      {"parameters too big to read", "events", "e", std::string(AnalyticsOutbox::kMaxStoredBytes + 1, ' '),
       "more than"},
      {"a name too big to read", "events", std::string(4u << 20, 'n'), "[]", "more than"},
  };
  // The values are bound with their lengths instead of being written into the SQL, so quotes,
  // invalid UTF-8 and texts of several megabytes reach the table unchanged.
  for (const Bad& b : bad) WriteRaw("INSERT INTO analytics_outbox (client, name, parameters) VALUES (?1, ?2, ?3)",
                                    {b.client, b.event, b.parameters});
  // Types a text column still takes from another program: a blob and a number.
  WriteRaw("INSERT INTO analytics_outbox (client, name, parameters) VALUES (X'6576656e7473', 'e', '[]')");
  WriteRaw("INSERT INTO analytics_outbox (client, name, parameters) VALUES ('events', 'e', X'5b5d')");
  ASSERT_GT(AnalyticsOutbox::Append("events", "last", {Int("n", 2)}), 0);
  // The 2 are the blob rows inserted after the table: 19 listed rows and 2 blobs make 21.
  const size_t badCount = std::size(bad) + 2;

  // With pages of 1, a page can hold nothing but a bad row. ReadAll then gets no events and must
  // still move on, which works only if lastId advances past skipped rows.
  for (size_t pageSize : {size_t(100), size_t(1), size_t(3)}) {
    SCOPED_TRACE("pages of " + std::to_string(pageSize));
    LogCapture log;
    ExpectRows(ReadAll(pageSize), {{"events", "first", {Int("n", 1)}}, {"events", "last", {Int("n", 2)}}});
    // Stops here on a wrong count, because the loop below indexes the log lines by row.
    ASSERT_EQ(static_cast<size_t>(log.CountLevel(LogLevel::Error)), badCount);
    for (size_t i = 0; i < badCount; ++i) {
      const std::string& line = log.Lines()[i].text;
      SCOPED_TRACE(i < std::size(bad) ? bad[i].name : "a blob");
      EXPECT_NE(line.find(File().string()), std::string::npos) << line;
      // Log lines come in row order: entry 0 belongs to row 2, as row 1 is the good "first".
      EXPECT_NE(line.find("row " + std::to_string(i + 2) + ":"), std::string::npos) << line;
      if (i < std::size(bad)) {
        EXPECT_NE(line.find(bad[i].why), std::string::npos) << line;
      }
      EXPECT_EQ(line.find('\n'), std::string::npos);
      // The longest bad name is 4 MiB, so a line that quoted its row in full would be far over
      // this.
      EXPECT_LT(line.size(), 400u) << "a log line quotes a bad row, not all of it";
    }
  }
  // The 21 bad rows plus "first" and "last" make 23, all still stored.
  EXPECT_EQ(AnalyticsOutbox::Count(), static_cast<int64_t>(badCount + 2)) << "reading changes nothing";
}

TEST_F(OutboxTest, BeyondItsLimitTheOutboxDropsTheOldestEvents) {
  // Gets the table created before raw SQL writes to it, and takes id 1, which is why the generated
  // rows start at 2.
  ASSERT_GT(AnalyticsOutbox::Append("events", "warm", {}), 0);
  // A player who was never online: as many events as the outbox keeps, written in one go.
  WriteRaw(
      "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(AnalyticsOutbox::kMaxEvents) +
      ") INSERT INTO analytics_outbox (id, client, name, parameters) SELECT i, 'events', 'old', '[]' FROM n");
  // The outbox is now exactly full, with ids from 1 to kMaxEvents; the next append is the first
  // that must drop something.
  ASSERT_EQ(AnalyticsOutbox::Count(), AnalyticsOutbox::kMaxEvents);
  int64_t id = AnalyticsOutbox::Append("events", "new", {});
  EXPECT_EQ(id, AnalyticsOutbox::kMaxEvents + 1);
  EXPECT_EQ(AnalyticsOutbox::Count(), AnalyticsOutbox::kMaxEvents);
  AnalyticsOutboxPage oldest = AnalyticsOutbox::Read(0, 1);
  ASSERT_EQ(oldest.events.size(), 1u);
  // Row 1, "warm", is gone, and just that one, since the count stayed at the limit.
  EXPECT_EQ(oldest.events[0].id, 2) << "the oldest event made room";
  // Read returns rows with an id above the one given, so id - 1 starts at the new event itself.
  AnalyticsOutboxPage newest = AnalyticsOutbox::Read(id - 1, 10);
  ASSERT_EQ(newest.events.size(), 1u);
  EXPECT_EQ(newest.events[0].name, "new");
  EXPECT_TRUE(newest.end);
}

// Accepts the first `accept` batches, refuses the rest.
class CountingTransport : public AnalyticsTransport {
 public:
  explicit CountingTransport(int accept) : _accept(accept) {}
  // Records the batch before deciding, so refused batches are in `tried` as well. With _accept at
  // 1 the first call sees size 1 and accepts, the second sees 2 and refuses.
  bool Send(const std::vector<AnalyticsEvent>& batch) override {
    tried.push_back(batch);
    return static_cast<int>(tried.size()) <= _accept;
  }
  std::vector<std::vector<AnalyticsEvent>> tried;

 private:
  int _accept;
};

std::vector<std::string> Names(const std::vector<AnalyticsEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.name);
  return out;
}

// Drains one outbox three times: with a transport that gives up, with an unreadable row in the
// way, and with nothing left. Each block relies on the rows the block before it left behind.
TEST_F(OutboxTest, ADrainSendsOldestFirstInBatchesAndKeepsWhatTheTransportRefused) {
  for (const char* name : {"a", "b", "c", "d", "e"}) ASSERT_GT(AnalyticsOutbox::Append("events", name, {}), 0);
  {
    CountingTransport transport(1);
    // Counts accepted events, not tried ones: "a" and "b" went out, "c" and "d" were refused. The
    // drain stops at that refusal, so "e" is never offered.
    EXPECT_EQ(DrainAnalyticsOutbox(transport, 2), 2u);
    ASSERT_EQ(transport.tried.size(), 2u);
    EXPECT_EQ(Names(transport.tried[0]), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Names(transport.tried[1]), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(Names(ReadAll()), (std::vector<std::string>{"c", "d", "e"})) << "a refused batch stays";
  }
  // An unreadable row goes with the batch it was read in, so it is reported once, not forever.
  WriteRaw("INSERT INTO analytics_outbox (client, name, parameters) VALUES ('events', 'broken', '{')");
  ASSERT_GT(AnalyticsOutbox::Append("events", "f", {}), 0);
  {
    LogCapture log;
    CountingTransport transport(100);
    // Five rows are read in this batch but four are sent, because the broken one never reaches the
    // transport.
    EXPECT_EQ(DrainAnalyticsOutbox(transport, 10), 4u);
    ASSERT_EQ(transport.tried.size(), 1u);
    EXPECT_EQ(Names(transport.tried[0]), (std::vector<std::string>{"c", "d", "e", "f"}));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // The broken row was removed with its batch; otherwise one row would remain and be logged
    // again by the next drain.
    EXPECT_EQ(AnalyticsOutbox::Count(), 0);
  }
  {
    LogCapture log;
    CountingTransport transport(100);
    EXPECT_EQ(DrainAnalyticsOutbox(transport, 10), 0u);
    EXPECT_TRUE(transport.tried.empty()) << "nothing to send is not a send";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  }
  // Ids go on after a drain emptied the outbox, so order holds against rows sent earlier.
  int64_t id = AnalyticsOutbox::Append("events", "g", {});
  // In SQLite a plain rowid starts again at 1 once its table is empty, which would put this event
  // before ones already sent.
  EXPECT_GT(id, 6);
}

}  // namespace
