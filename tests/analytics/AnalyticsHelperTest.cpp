// What the analytics facade tells the three clients, in which order, and what it writes to the
// debug log window.
#include <gtest/gtest.h>

#include <fstream>

#include "AnalyticsTestKit.h"
#include "analytics/AnalyticsHelper.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

using namespace analyticstest;

using AnalyticsHelperTest = OutboxTest;

// The three reports run through one table, and the exact comparison of Whats() rejects a missing,
// extra or swapped call as well as a wrong one.
TEST_F(AnalyticsHelperTest, EachLevelReportSendsItsEventThenFlushesThenLogsThenSendsTheProgression) {
  struct Case {
    const char* name;
    // A plain pointer is enough because the three reports need no object and share the signature
    // taking the level number.
    void (*report)(int);
    int level;
    std::string eventName;
    AnalyticsParameters parameters;  // no time has passed in the case's World
    std::string logKey;
    std::string status;
  };
  // A win and a loss share the event name "level_finish", so only "result" and "progress" (100 or
  // 0) tell them apart.
  const Case cases[] = {
      {"start", AnalyticsHelper::OnLevelStarted, 3, "level_start", {Text("level", "Level_3")}, "StartLevel", "start"},
      {"win", AnalyticsHelper::CompleteLevel, 3, "level_finish",
       {Text("level", "Level_3"), Bool("result", true), Float("time", 0.0f), Int("progress", 100)}, "CompleteLevel",
       "complete"},
      {"loss", AnalyticsHelper::FailLevel, 3, "level_finish",
       {Text("level", "Level_3"), Bool("result", false), Float("time", 0.0f), Int("progress", 0)}, "FailLevel", "fail"},
      {"start of a two-digit level", AnalyticsHelper::OnLevelStarted, 10, "level_start", {Text("level", "Level_10")},
       "StartLevel", "start"},
      {"win of a large level number, no separators", AnalyticsHelper::CompleteLevel, 123456, "level_finish",
       {Text("level", "Level_123456"), Bool("result", true), Float("time", 0.0f), Int("progress", 100)},
       "CompleteLevel", "complete"},
      {"loss of the first level", AnalyticsHelper::FailLevel, 1, "level_finish",
       {Text("level", "Level_1"), Bool("result", false), Float("time", 0.0f), Int("progress", 0)}, "FailLevel", "fail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new World per case starts with an empty debug log window; without it the second case would
    // find two analytics entries where one is expected.
    World run;
    // Declared after the World, so it is destroyed first and takes itself out of AnalyticsClients
    // while the World still lives.
    RecordingClients clients;
    c.report(c.level);

    // An ASSERT, not an EXPECT: the lines below index calls[0] to calls[2], which must exist.
    ASSERT_EQ(clients.Whats(), (std::vector<std::string>{"event", "flush", "progression"}));
    const Call& event = clients.calls[0];
    EXPECT_EQ(event.name, c.eventName);
    // Keys in this order, each value of its kind (a float time is not an integer time).
    EXPECT_EQ(event.parameters, c.parameters) << Shown(event.parameters);
    const Call& progression = clients.calls[2];
    EXPECT_EQ(progression.name, c.status);
    std::string levelName = "Level_" + std::to_string(c.level);
    EXPECT_EQ(progression.parameters, (AnalyticsParameters{Text("part1", "Game"), Text("part2", levelName)}));
    // The log line comes after the flush and before the progression event.
    EXPECT_EQ(clients.calls[1].logEntriesBefore, 0u);
    EXPECT_EQ(progression.logEntriesBefore, 1u);

    // Only entries of the category "Analytics" are returned, so lines logged by other parts of the
    // engine do not disturb the count.
    auto log = AnalyticsLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].key, c.logKey);
    EXPECT_EQ(log[0].value, levelName);
    EXPECT_EQ(log[0].color, Color(0.0f, 1.0f, 0.0f, 1.0f));
  }
}

TEST_F(AnalyticsHelperTest, SendYandexEventPassesTheEventOnAsGivenAndDoesNotFlush) {
  RecordingClients clients;
  // The keys are in no sorted order and the values include an empty text, a negative number and
  // false, so sorting the list or dropping "empty" values would show.
  AnalyticsParameters given = {Int("z", -7), Text("a", ""), Float("m", 2.5f), Bool("b", false)};
  AnalyticsHelper::SendYandexEvent("custom", given);
  ASSERT_EQ(clients.Whats(), (std::vector<std::string>{"event"}));
  EXPECT_EQ(clients.calls[0].name, "custom");
  EXPECT_EQ(clients.calls[0].parameters, given) << Shown(clients.calls[0].parameters);
  EXPECT_TRUE(AnalyticsLog().empty());
}

TEST_F(AnalyticsHelperTest, InitActivatesTheAppAndInitialisesTheSocialPlatformOnlyWhileItIsNot) {
  {
    SCOPED_TRACE("a platform that finishes initialising at once");
    RecordingClients clients;
    AnalyticsHelper::Init();
    EXPECT_EQ(clients.Whats(), (std::vector<std::string>{"progression init", "social init", "activate"}));
    clients.calls.clear();
    AnalyticsHelper::Init();
    // IsInitialized() is now true, so the second Init skips the social Init and activates the app
    // itself.
    EXPECT_EQ(clients.Whats(), (std::vector<std::string>{"progression init", "activate"}));
    auto log = AnalyticsLog();
    // One entry for each of the two Init calls; clearing the recorded calls above does not touch
    // the log window.
    ASSERT_EQ(log.size(), 2u);
    for (const DebugLogEntry& e : log) {
      EXPECT_EQ(e.key, "Init");
      EXPECT_EQ(e.value, "");
    }
    // The last call is the second Init's "activate". It saw one entry, the first Init's, so the
    // second entry was written after it.
    EXPECT_EQ(clients.calls.back().logEntriesBefore, 1u);  // each Init logs after its calls
  }
  {
    SCOPED_TRACE("a platform still initialising when Init comes again");
    // A new recorder starts with socialInitialized false, so the first block's finished state does
    // not carry over.
    RecordingClients clients;
    clients.holdSocialInit = true;
    AnalyticsHelper::Init();
    AnalyticsHelper::Init();
    // The platform still reports itself uninitialised, so the second Init asks again, and nothing
    // is activated yet.
    EXPECT_EQ(clients.Whats(), (std::vector<std::string>{"progression init", "social init", "progression init", "social init"}));
    ASSERT_EQ(clients.callbacksGiven.size(), 2u);
    // These are addresses, not contents: the client keeps a pointer to the callback after Init
    // returns, so the function object has to outlive the call.
    EXPECT_EQ(clients.callbacksGiven[0], clients.callbacksGiven[1]) << "one callback object serves every Init";
    clients.calls.clear();
    // Only the latest pending callback is run, once, so two waiting Init calls end in a single
    // activation.
    clients.CompleteSocialInit();
    EXPECT_EQ(clients.Whats(), (std::vector<std::string>{"activate"}));
    clients.calls.clear();
    AnalyticsHelper::Init();
    EXPECT_EQ(clients.Whats(), (std::vector<std::string>{"progression init", "activate"}));
  }
}

// The "time" that `report` sends for level 1.
float ReportedTime(RecordingClients& clients, void (*report)(int)) {
  // Drops earlier calls so that index 0 below is the event of this report.
  clients.calls.clear();
  report(1);
  // at() throws when an entry is missing, so a report that sent nothing fails the test instead of
  // reading past the end.
  const AnalyticsParameters& p = clients.calls.at(0).parameters;
  // "time" is third, after "level" and "result". That holds for the two finish reports; the start
  // report carries one parameter and would throw here.
  EXPECT_EQ(p.at(2).first, "time");
  return p.at(2).second.real;
}

TEST_F(AnalyticsHelperTest, FinishTimeCountsScaledSecondsSinceTheLevelSceneLoaded) {
  fs::path scene = dir / "level.json";
  std::ofstream(scene) << R"({"objects": []})";
  RecordingClients clients;
  // 8 frames of 0.25 s; had the count begun with the World, the first report would be about 2.5
  // instead of 0.5.
  for (int i = 0; i < 8; ++i) world.Frame(0.25f);  // two seconds before any level

  SceneManager::LoadSceneFromFileAsync(scene.string());
  world.Frame(1.0f / 60.0f);  // the load lands at the end of this frame
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  // Set after the load and left at 0.5 for the rest of the test: 60 frames of 1/60 s are one real
  // second, so 0.5 scaled seconds.
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(ReportedTime(clients, AnalyticsHelper::CompleteLevel), 0.5f, 1e-3f);

  // A scene added beside the level does not restart the count; the next level does.
  SceneManager::LoadSceneFromFileAsync(scene.string(), LoadSceneMode::Additive);
  // Another 0.5 scaled seconds bring the total to 1.0; a restart at the added scene would report
  // about 0.5.
  for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(ReportedTime(clients, AnalyticsHelper::FailLevel), 1.0f, 1e-3f);
  SceneManager::LoadSceneFromFileAsync(scene.string());
  // This frame only lands the load, from which the count starts again. The 30 frames after it give
  // 30/60 * 0.5 = 0.25.
  world.Frame(1.0f / 60.0f);
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(ReportedTime(clients, AnalyticsHelper::FailLevel), 0.25f, 1e-3f);
}

}  // namespace
