// Whether the progress reached the disk, said at the end of every run: a won level whose count
// could not be written (a full disk, a read-only store, a store another program keeps locked, a
// data folder that cannot be had) ends with "saved":false and a failing exit code instead of a
// plain win; a --data-dir given by name that cannot be used is refused before anything plays;
// and a second game on a data folder in use is refused while the first plays on.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "Harness.h"

namespace fs = std::filesystem;

namespace {

using harness::Limits;
using harness::RunResult;

const std::string kGameAssets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
const std::string kLevel1Solution = kGameAssets + "/solutions/1.txt";
constexpr int kNobody = 65534;

// The count stored in `folder`, read without the game's store; -1 when there is none.
int StoredCount(const std::string& folder) {
  sqlite3* db = nullptr;
  int count = -1;
  if (sqlite3_open_v2((folder + "/preferences.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT int_value FROM preferences WHERE key = 'LastComplitedLevel'", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      count = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return count;
}

nlohmann::json Closing(const RunResult& r) {
  auto j = nlohmann::json::parse(r.LastLine(), nullptr, false);
  return j.is_discarded() ? nlohmann::json() : j;
}

class ProgressSaved : public ::testing::Test {
 public:
  void SetUp() override {
    // A run as another user must find its way to the data folder.
    fs::permissions(scratch.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  }
  // Level 1 won from its recorded solution, headless; `folder` as --data-dir unless "".
  RunResult Win(const std::string& folder, const Limits& limits = {}) {
    std::vector<std::string> args = {"--headless", "--assets", kGameAssets, "--level", "1", "--input", kLevel1Solution};
    if (!folder.empty()) args.insert(args.end(), {"--data-dir", folder});
    return harness::Run(args, "", scratch, limits);
  }
  std::string Scratch(const std::string& name) const { return scratch / name; }
  // A folder with one won level in it.
  std::string Played() {
    std::string folder = scratch / "data";
    RunResult first = Win(folder);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(StoredCount(folder), 1);
    return folder;
  }

  harness::ScratchDir scratch;
};

TEST_F(ProgressSaved, AWinThatReachedTheDiskSaysSo) {
  RunResult r = Win(scratch / "data");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Closing(r)["result"], "win");
  EXPECT_EQ(Closing(r)["saved"], true);
  EXPECT_EQ(StoredCount(scratch / "data"), 1);
}

struct UnsavedCase {
  const char* what;
  // Makes the trouble in the scratch folder (a given --data-dir holds one won level); sets the
  // run's --data-dir ("": none) and limits.
  // Returns what undoes it once the run is over (a lock to let go), or nothing.
  std::function<std::function<void()>(ProgressSaved&, std::string& folder, Limits& limits)> prepare;
};

void PrintTo(const UnsavedCase& c, std::ostream* os) { *os << c.what; }

class Unsaved : public ProgressSaved, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(Unsaved, AWinWhoseProgressCouldNotBeWrittenSaysSoAndFails) {
  std::string folder;
  Limits limits;
  std::function<void()> undo = GetParam().prepare(*this, folder, limits);
  if (HasFatalFailure() || IsSkipped()) return;
  RunResult r = Win(folder, limits);
  if (undo) undo();

  EXPECT_EQ(r.exitCode, 1) << r.err;
  nlohmann::json line = Closing(r);
  EXPECT_EQ(line["result"], "win") << r.out;
  EXPECT_EQ(line["saved"], false) << r.out;
  // A full disk cuts the error output short as well.
  if (limits.fileSizeLimit == 0) {
    EXPECT_NE(r.err.find("holeway: the progress was not saved"), std::string::npos) << r.err;
  }
  if (!folder.empty()) {
    EXPECT_EQ(StoredCount(folder), 1) << "the win before this run is kept, nothing half written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, Unsaved,
    ::testing::Values(
        UnsavedCase{"a full disk",
                    [](ProgressSaved& t, std::string& folder, Limits& limits) -> std::function<void()> {
                      folder = t.Played();
                      limits.fileSizeLimit = 4096;  // not even a journal of one page fits
                      return nullptr;
                    }},
        UnsavedCase{"a read-only store",
                    [](ProgressSaved& t, std::string& folder, Limits& limits) -> std::function<void()> {
                      folder = t.Played();
                      if (geteuid() == 0)
                        limits.uid = kNobody;  // root writes whatever the file's mode says
                      else
                        chmod((folder + "/preferences.db").c_str(), 0444);
                      return nullptr;
                    }},
        UnsavedCase{"a store another program keeps locked past the wait",
                    [](ProgressSaved& t, std::string& folder, Limits&) -> std::function<void()> {
                      folder = t.Played();
                      sqlite3* db = nullptr;
                      sqlite3_open((folder + "/preferences.db").c_str(), &db);
                      EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
                      return [db] {
                        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                        sqlite3_close(db);
                      };
                    }},
        UnsavedCase{"the usual data folder is a file",
                    [](ProgressSaved& t, std::string&, Limits& limits) -> std::function<void()> {
                      std::string file = t.Scratch("taken");
                      std::ofstream(file) << "someone's file";
                      limits.env = {"HOLEWAY_DATA_DIR=" + file};
                      return [file] { EXPECT_EQ(harness::ReadAll(file), "someone's file"); };
                    }},
        UnsavedCase{"the usual data folder cannot be made",
                    [](ProgressSaved&, std::string&, Limits& limits) -> std::function<void()> {
                      limits.env = {"HOLEWAY_DATA_DIR=/proc/holeway-data"};  // /proc takes no new folder
                      return nullptr;
                    }}));

struct RefusedCase {
  const char* what;
  std::function<std::string(ProgressSaved&, Limits&)> folder;  // the --data-dir to give
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedDataDir : public ProgressSaved, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDataDir, IsRefusedBeforeAnythingPlaysWithOneLine) {
  Limits limits;
  const std::string folder = GetParam().folder(*this, limits);
  RunResult r = Win(folder, limits);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_TRUE(r.out.empty()) << "no closing line: nothing was played";
  EXPECT_EQ(r.err.rfind("holeway: --data-dir", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(folder), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedDataDir,
    ::testing::Values(RefusedCase{"one that cannot be made", [](ProgressSaved&, Limits&) { return "/proc/holeway-data"; }},
                      RefusedCase{"one under a file",
                                  [](ProgressSaved& t, Limits&) {
                                    std::string file = t.Scratch("file");
                                    std::ofstream(file) << "x";
                                    return file + "/data";
                                  }},
                      RefusedCase{"a file", [](ProgressSaved& t, Limits&) {
                                    std::string file = t.Scratch("file");
                                    std::ofstream(file) << "x";
                                    return file;
                                  }},
                      RefusedCase{"a folder that takes no new file", [](ProgressSaved& t, Limits& limits) {
                                    std::string folder = t.Scratch("closed");
                                    fs::create_directories(folder);
                                    if (geteuid() == 0)
                                      limits.uid = kNobody;  // the folder is root's
                                    else
                                      chmod(folder.c_str(), 0555);
                                    return folder;
                                  }}));

// Two games on one folder lost each other's wins. The second is now refused in one line while
// the first plays on, and the folder is free again once the first is gone, even killed.
TEST_F(ProgressSaved, ASecondGameOnAFolderInUseIsRefusedWhileTheFirstPlaysOn) {
  const std::string folder = scratch / "data", stop = scratch / "stop", rec = scratch / "first.txt";
  RunResult first;
  std::thread firstGame([&] {
    first = harness::Run({"--headless", "--assets", harness::kDigField, "--level", "1", "--frames", "10000000",
                          "--record", rec, "--data-dir", folder},
                         "", scratch, Limits::KillWhen(stop, 1));
  });
  // The first game is in its frames once its recording grows.
  for (int i = 0; i < 6000; ++i) {
    std::error_code ec;
    if (fs::file_size(rec, ec) > 2000 && !ec) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  RunResult second = Win(folder);
  // In a window too, and before the window opens (this run has no display to open one on).
  RunResult windowed = harness::Run({"--assets", kGameAssets, "--level", "1", "--data-dir", folder}, "", scratch);
  std::ofstream(stop) << "x";
  firstGame.join();

  EXPECT_EQ(second.exitCode, 2) << second.err;
  EXPECT_TRUE(second.out.empty()) << second.out;
  EXPECT_EQ(second.err, "holeway: another game is using the data folder " + folder + " (it holds " + folder +
                            "/preferences.lock); close that game or give another --data-dir\n");
  EXPECT_EQ(windowed.exitCode, 2) << windowed.err;
  EXPECT_EQ(windowed.err, second.err);
  EXPECT_EQ(first.exitCode, 128 + SIGKILL) << "the first game played on until stopped: " << first.err;
  EXPECT_EQ(StoredCount(folder), -1) << "the refused game saved nothing";

  RunResult third = Win(folder);
  EXPECT_EQ(third.exitCode, 0) << "a killed game leaves no lock behind: " << third.err;
  EXPECT_EQ(StoredCount(folder), 1);
}

}  // namespace
