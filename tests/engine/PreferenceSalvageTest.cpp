// Damage that spares the progress must not cost it: a store damaged in the analytics outbox's
// pages, in the key index or in one field of the file's header is set aside whole, and what it
// still holds (the count, the record, the settings, the readable events) goes on in a new file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>

#include "PreferencesTestKit.h"
#include "engine/AnalyticsOutbox.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

using prefstest::FilesStartingWith;
using prefstest::IntegrityCheck;
using prefstest::ReadBytes;
using prefstest::WriteBytes;

constexpr int kEvents = 400;
constexpr size_t kPage = 4096;
const std::string kRecord = R"({"Settings":{"SoundEnabled":{"Value":false},"VibrationEnabled":{"Value":false}}})";

// Where a table's pages lie, as SQLite's page statistics tell (read from a copy).
struct PageInfo {
  long number = 0;  // 1-based
  long cells = 0;
};

std::vector<PageInfo> PagesOf(const fs::path& file, const std::string& name, const std::string& type) {
  std::vector<PageInfo> out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno", -1, &st,
                     nullptr);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, type.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) out.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)});
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Whether this SQLite keeps page statistics (the browser build's does not).
bool HasPageStatistics() {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  bool has = sqlite3_exec(db, "SELECT 1 FROM dbstat LIMIT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return has;
}

// A store as the game leaves it after a season of play: the count, the record, a setting of its
// own and an outbox of events over many pages.
class SalvageTest : public prefstest::PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    Preferences::SetInt("LastComplitedLevel", 37);
    Preferences::SetString("Data", kRecord);
    Preferences::SetInt("volume", 7);
    for (int i = 0; i < kEvents; ++i)
      ASSERT_GT(AnalyticsOutbox::Append("events", "level_start", {{"level", AnalyticsValue::Int(i)}}), 0);
    Preferences::Close();
    played = ReadBytes(File());
  }

  std::string played;
};

struct DamageCase {
  const char* region;
  bool findsPages;  // the damage is aimed with the page statistics
  // Damages the bytes of the played store (its page statistics at hand); returns the events
  // that must still be there.
  std::function<int(std::string&, const fs::path&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.region; }

void Scribble(std::string& bytes, long page) {
  size_t at = static_cast<size_t>(page - 1) * kPage;
  ASSERT_LE(at + kPage, bytes.size());
  std::memset(bytes.data() + at, 0xff, kPage);
}

// One header field set to all ones.
DamageCase Header(const char* field, size_t offset, size_t bytes) {
  return {field, false, [offset, bytes](std::string& b, const fs::path&) {
            std::memset(b.data() + offset, 0xff, bytes);
            return kEvents;
          }};
}

class SalvageTable : public SalvageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SalvageTable, TheProgressAndWhatElseIsReadableGoOnInANewFileAndTheDamagedOneIsKept) {
  if (GetParam().findsPages && !HasPageStatistics()) GTEST_SKIP() << "this SQLite has no page statistics";
  std::string damaged = played;
  const int eventsLeft = GetParam().damage(damaged, File());
  WriteBytes(File(), damaged);

  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("LastComplitedLevel", 0), 37) << "the progress survives";
  EXPECT_EQ(Preferences::GetString("Data"), kRecord);
  EXPECT_EQ(Preferences::GetInt("volume", 0), 7);
  EXPECT_EQ(AnalyticsOutbox::Count(), eventsLeft);
  EXPECT_TRUE(Preferences::IsPersistent());

  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  const std::string& line = log.Lines()[0].text;
  EXPECT_NE(line.find(File().string() + " is damaged"), std::string::npos) << line;
  EXPECT_NE(line.find("carried over 3 preferences and " + std::to_string(eventsLeft)), std::string::npos) << line;
  auto aside = FilesStartingWith(dir, "preferences.db.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
  EXPECT_EQ(ReadBytes(aside[0]), damaged) << "the damaged file is kept as it was";
  EXPECT_TRUE(FilesStartingWith(dir, "preferences.db.salvage").empty()) << "no working file is left behind";

  // The new file is whole, takes writes, and hands out event ids after the old ones.
  Preferences::SetInt("LastComplitedLevel", 38);
  EXPECT_GT(AnalyticsOutbox::Append("events", "level_complete", {}), kEvents);
  Preferences::Close();
  EXPECT_EQ(IntegrityCheck(File()), "ok");
  EXPECT_EQ(Preferences::GetInt("LastComplitedLevel", 0), 38);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, SalvageTable,
    ::testing::Values(
        DamageCase{"an outbox page", true,
                   [](std::string& b, const fs::path& file) {
                     auto leaves = PagesOf(file, "analytics_outbox", "leaf");
                     EXPECT_GT(leaves.size(), 4u);
                     const PageInfo& middle = leaves[leaves.size() / 2];
                     Scribble(b, middle.number);
                     return kEvents - static_cast<int>(middle.cells);
                   }},
        DamageCase{"two outbox pages apart", true,
                   [](std::string& b, const fs::path& file) {
                     auto leaves = PagesOf(file, "analytics_outbox", "leaf");
                     Scribble(b, leaves[1].number);
                     Scribble(b, leaves[leaves.size() - 2].number);
                     return kEvents - static_cast<int>(leaves[1].cells + leaves[leaves.size() - 2].cells);
                   }},
        DamageCase{"the outbox's root page", true,
                   [](std::string& b, const fs::path& file) {
                     Scribble(b, PagesOf(file, "analytics_outbox", "internal").at(0).number);
                     return 0;  // no way down to its rows
                   }},
        DamageCase{"the index of the preference keys", true,
                   [](std::string& b, const fs::path& file) {
                     Scribble(b, PagesOf(file, "sqlite_autoindex_preferences_1", "leaf").at(0).number);
                     return kEvents;
                   }},
        Header("the header's magic words", 0, 16), Header("the header's page size", 16, 2),
        Header("the header's file format versions", 18, 2), Header("the header's reserved bytes", 20, 1),
        Header("the header's payload fractions", 21, 3), Header("the header's page count", 28, 4),
        Header("the header's first freelist page", 32, 4), Header("the header's freelist count", 36, 4),
        Header("the header's schema format", 44, 4), Header("the header's largest root page", 52, 4),
        Header("the header's text encoding", 56, 4), Header("the header's incremental vacuum flag", 64, 4)));

// Damage in the preference table itself loses what was on that page, and only that.
TEST_F(SalvageTest, DamageInThePreferenceTableKeepsTheOutbox) {
  if (!HasPageStatistics()) GTEST_SKIP() << "this SQLite has no page statistics";
  std::string damaged = played;
  Scribble(damaged, PagesOf(File(), "preferences", "leaf").at(0).number);
  WriteBytes(File(), damaged);
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("LastComplitedLevel", 0), 0);
  EXPECT_EQ(AnalyticsOutbox::Count(), kEvents);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_EQ(FilesStartingWith(dir, "preferences.db.corrupt-").size(), 1u);
}

}  // namespace
