#pragma once
// The analytics tests' fixture and stand-ins: an empty data folder per test (the outbox lives in
// its preference file), clients that record every call the facade makes (with how many
// analytics entries the debug log window held at that moment, which shows the order of the
// calls and the log lines together), and rows written straight into the outbox table, the way a
// damaged or edited file would hold them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analytics/AnalyticsClients.h"
#include "engine/AnalyticsOutbox.h"
#include "engine/Preferences.h"
#include "engine/PreferencesTestKit.h"
#include "engine/World.h"
#include "engine/ui/DebugLogWindow.h"

namespace analyticstest {

namespace fs = std::filesystem;

// The analytics entries of the debug log window, in order.
inline std::vector<DebugLogEntry> AnalyticsLog() {
  std::vector<DebugLogEntry> out;
  for (const DebugLogEntry& e : DebugLogWindow::Entries())
    if (e.category == "Analytics") out.push_back(e);
  return out;
}

// One call a client received.
struct Call {
  std::string what;  // "event", "flush", "progression init", "progression", "social init", "activate"
  std::string name;  // the event's name, or the progression status
  AnalyticsParameters parameters;  // the event's, or part1 and part2 as texts
  size_t logEntriesBefore = 0;     // analytics entries in the debug log window at the call
};

// Stands in for all three outside services. The social platform finishes initialising within
// its Init call unless `holdSocialInit`; then the test finishes it with CompleteSocialInit().
class RecordingClients : public EventAnalyticsClient, public ProgressionAnalyticsClient, public SocialPlatformClient {
 public:
  RecordingClients() { AnalyticsClients::Use(this, this, this); }
  ~RecordingClients() override { AnalyticsClients::Use(nullptr, nullptr, nullptr); }
  RecordingClients(const RecordingClients&) = delete;
  RecordingClients& operator=(const RecordingClients&) = delete;

  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override {
    Note("event", name, parameters);
  }
  void SendEventsBuffer() override { Note("flush", "", {}); }
  void Initialize() override { Note("progression init", "", {}); }
  void AddProgressionEvent(ProgressionStatus status, const std::string& part1, const std::string& part2) override {
    Note("progression", ProgressionStatusName(status),
         {{"part1", AnalyticsValue::Text(part1)}, {"part2", AnalyticsValue::Text(part2)}});
  }
  bool IsInitialized() const override { return socialInitialized; }
  void Init(const std::function<void()>& onInitialized) override {
    Note("social init", "", {});
    callbacksGiven.push_back(&onInitialized);
    pendingCallback = &onInitialized;
    if (!holdSocialInit) CompleteSocialInit();
  }
  void ActivateApp() override { Note("activate", "", {}); }

  void CompleteSocialInit() {
    socialInitialized = true;
    if (pendingCallback) (*pendingCallback)();
    pendingCallback = nullptr;
  }
  // The kinds of call, in order.
  std::vector<std::string> Whats() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }

  std::vector<Call> calls;
  bool holdSocialInit = false;
  bool socialInitialized = false;
  const std::function<void()>* pendingCallback = nullptr;     // not owned: the facade's
  std::vector<const std::function<void()>*> callbacksGiven;  // not owned: the facade's

 private:
  void Note(const std::string& what, const std::string& name, AnalyticsParameters parameters) {
    calls.push_back({what, name, std::move(parameters), AnalyticsLog().size()});
  }
};

// Each test gets an empty data folder (the preference tests' fixture) and a World of its own: an
// empty debug log window and the local clients as a new run of the program has them.
class OutboxTest : public prefstest::PreferencesTest {
 protected:
  // Every readable event, oldest first, read `pageSize` rows at a time.
  static std::vector<AnalyticsEvent> ReadAll(size_t pageSize = 100) {
    std::vector<AnalyticsEvent> out;
    for (int64_t after = 0;;) {
      AnalyticsOutboxPage page = AnalyticsOutbox::Read(after, pageSize);
      out.insert(out.end(), page.events.begin(), page.events.end());
      if (page.end || page.lastId == after) return out;
      after = page.lastId;
    }
  }

  // Runs SQL on the preference file through a connection of its own (the store is closed
  // first, as another program would find it); the statement's values bound from `texts`.
  void WriteRaw(const std::string& sql, const std::vector<std::string>& texts = {}) {
    Preferences::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (size_t i = 0; i < texts.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].data(), static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }

  // Runs `body` in a forked child, as another run of the program; its exit code.
  static int RunInChild(const std::function<int()>& body) {
    Preferences::Close();  // the child must not share this process's connection
    pid_t pid = fork();
    if (pid == 0) {
      int code = 0;
      {
        World run;
        code = body();
      }
      Preferences::Close();
      _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  World world;
};

// Shorthands for expected parameters.
inline std::pair<std::string, AnalyticsValue> Text(const std::string& key, const std::string& v) {
  return {key, AnalyticsValue::Text(v)};
}
inline std::pair<std::string, AnalyticsValue> Bool(const std::string& key, bool v) { return {key, AnalyticsValue::Bool(v)}; }
inline std::pair<std::string, AnalyticsValue> Float(const std::string& key, float v) {
  return {key, AnalyticsValue::Float(v)};
}
inline std::pair<std::string, AnalyticsValue> Int(const std::string& key, int32_t v) { return {key, AnalyticsValue::Int(v)}; }

// A parameter list as a test failure shows it.
inline std::string Shown(const AnalyticsParameters& parameters) {
  AnalyticsEvent e;
  e.parameters = parameters;
  std::string line = AnalyticsEventJsonLine(e);
  return line.substr(line.find("\"parameters\""));
}

}  // namespace analyticstest
