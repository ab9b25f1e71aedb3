#include "engine/Preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "PreferencesTestKit.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

using prefstest::FilesStartingWith;
using prefstest::IntegrityCheck;
using prefstest::PreferencesTest;
using prefstest::ReadBytes;
using prefstest::WriteBytes;

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old)
      setenv(_name, _old->c_str(), 1);
    else
      unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// Runs `body` in a forked child; returns its exit code (the child exits 0 unless body says).
int RunInChild(const std::function<int()>& body) {
  Preferences::Close();  // the child must not share this process's connection
  pid_t pid = fork();
  if (pid == 0) {
    int code = body();
    Preferences::Close();
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PreferencesTest, ValuesPersistAcrossProcesses) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "needs fork(), which the browser build has not";
#endif
  Preferences::SetInt("LastComplitedLevel", 4);
  Preferences::SetString("Data", R"({"Game":{"Level":{"Value":5}}})");
  Preferences::SetInt("gone", 1);

  // Another process sees what this one wrote, changes it and exits.
  int childResult = RunInChild([] {
    if (Preferences::GetInt("LastComplitedLevel") != 4) return 1;
    if (Preferences::GetString("Data") != R"({"Game":{"Level":{"Value":5}}})") return 2;
    Preferences::SetInt("LastComplitedLevel", 5);
    Preferences::SetString("fromChild", "hello");
    Preferences::DeleteKey("gone");
    return 0;
  });
  ASSERT_EQ(childResult, 0);

  EXPECT_EQ(Preferences::GetInt("LastComplitedLevel"), 5);
  EXPECT_EQ(Preferences::GetString("fromChild"), "hello");
  EXPECT_FALSE(Preferences::HasKey("gone"));
  EXPECT_TRUE(Preferences::IsPersistent());
  EXPECT_EQ(Preferences::FilePath(), File().string());
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PreferencesTest, OneTypedValuePerKey) {
  LogCapture log;
  EXPECT_FALSE(Preferences::HasKey("k"));
  EXPECT_EQ(Preferences::GetInt("k", 7), 7);
  EXPECT_EQ(Preferences::GetString("k", "none"), "none");

  Preferences::SetInt("k", 3);
  EXPECT_TRUE(Preferences::HasKey("k"));
  EXPECT_EQ(Preferences::GetInt("k", 7), 3);
  EXPECT_EQ(Preferences::GetString("k", "none"), "none");  // wrong type reads the default

  Preferences::SetString("k", "12");  // replaces the integer; not parsed back as one
  EXPECT_EQ(Preferences::GetInt("k", 7), 7);
  EXPECT_EQ(Preferences::GetString("k", "none"), "12");

  Preferences::SetInt("k", -1);
  Preferences::Close();  // the type survives a reopen
  EXPECT_EQ(Preferences::GetInt("k", 7), -1);
  EXPECT_EQ(Preferences::GetString("k", "none"), "none");
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, KeysAndValuesRoundTripExactly) {
  const std::vector<std::string> keys = {
      "plain", "", "with space", "quote ' and \" marks", "x'); DROP TABLE preferences; --",
      "ключ", std::string("nul\0inside", 10), std::string(2000, 'k'),
  };
  const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN};
  const std::vector<std::string> strings = {
      "", "x", std::string("a\0b", 3), "line\nbreak", "ünïcødé ✓",
      R"({"Game":{"Level":{"Value":1},"Coins":{"Value":0}},"TutorialData":{"Passed":{"Value":[]}}})",
      std::string(1 << 20, 'z'),
  };
  for (size_t i = 0; i < keys.size(); ++i) Preferences::SetInt(keys[i], ints[i % ints.size()]);
  Preferences::SetString("s0", "first");
  for (size_t i = 0; i < strings.size(); ++i) Preferences::SetString("s" + std::to_string(i), strings[i]);

  Preferences::Close();
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(Preferences::GetInt(keys[i], 42), ints[i % ints.size()]) << "key #" << i;
  for (size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(Preferences::GetString("s" + std::to_string(i), "default"), strings[i]) << "string #" << i;

  // Deleting one awkward key touches no other.
  Preferences::DeleteKey(keys[4]);
  EXPECT_FALSE(Preferences::HasKey(keys[4]));
  EXPECT_TRUE(Preferences::HasKey(keys[3]));
  EXPECT_TRUE(Preferences::HasKey("plain"));
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllLast) {
  Preferences::SetInt("a", 1);
  Preferences::SetString("b", "two");
  Preferences::SetInt("c", 3);
  Preferences::DeleteKey("a");
  Preferences::DeleteKey("never-set");
  Preferences::Close();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetInt("a", -5), -5);
  EXPECT_EQ(Preferences::GetString("b"), "two");

  Preferences::DeleteAll();
  Preferences::Save();
  Preferences::Close();
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_FALSE(Preferences::HasKey("c"));
  Preferences::SetInt("c", 9);  // the store goes on after DeleteAll
  EXPECT_EQ(Preferences::GetInt("c"), 9);
}

// The browser copies the data folder to lasting storage when the hook runs: after each write
// that changed the file, and for nothing that left it as it was.
TEST_F(PreferencesTest, TheWrittenHookRunsOncePerChangingWriteAndNeverForReadsOrMemory) {
  int calls = 0;
  Preferences::SetWrittenHook([&calls] { ++calls; });
  struct Step {
    const char* what;
    std::function<void()> run;
    int calls;  // hook calls it adds
  };
  const Step steps[] = {
      {"first read opens the file", [] { Preferences::GetInt("LastComplitedLevel"); }, 0},
      {"an integer written", [] { Preferences::SetInt("LastComplitedLevel", 1); }, 1},
      {"a string written", [] { Preferences::SetString("Data", "{}"); }, 1},
      {"the same value again", [] { Preferences::SetInt("LastComplitedLevel", 1); }, 1},
      {"reads", [] { Preferences::GetString("Data"), Preferences::HasKey("Data"); }, 0},
      {"a key deleted", [] { Preferences::DeleteKey("Data"); }, 1},
      {"a missing key deleted", [] { Preferences::DeleteKey("never-set"); }, 0},
      {"everything deleted", [] { Preferences::DeleteAll(); }, 1},
      {"everything deleted from an empty store", [] { Preferences::DeleteAll(); }, 0},
  };
  for (const Step& step : steps) {
    int before = calls;
    step.run();
    EXPECT_EQ(calls - before, step.calls) << step.what;
  }

  // A store in memory has nothing to copy.
  {
    LogCapture log;
    ScopedEnv a("HOLEWAY_DATA_DIR", nullptr), b("XDG_DATA_HOME", nullptr), h("HOME", nullptr);
    Preferences::SetDataDir("");
    int before = calls;
    Preferences::SetInt("x", 5);
    EXPECT_FALSE(Preferences::IsPersistent());
    EXPECT_EQ(calls, before);
  }
  Preferences::SetWrittenHook(nullptr);
  Preferences::SetDataDir(dir.string());
}

TEST_F(PreferencesTest, DataFolderComesFromOverrideThenEnvironment) {
  struct Case {
    const char* holewayDataDir;
    const char* xdgDataHome;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/custom/dir", "/xdg", "/home/u", "/custom/dir"},
      {nullptr, "/xdg", "/home/u", "/xdg/holeway"},
      {"", "/xdg", "/home/u", "/xdg/holeway"},                      // empty means unset
      {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/holeway"},  // XDG wants absolute
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/holeway"},
      {nullptr, nullptr, nullptr, ""},
  };
  Preferences::SetDataDir("");
  for (const Case& c : cases) {
    ScopedEnv a("HOLEWAY_DATA_DIR", c.holewayDataDir), b("XDG_DATA_HOME", c.xdgDataHome), h("HOME", c.home);
    EXPECT_EQ(Preferences::DataDir(), c.expected);
    EXPECT_EQ(Preferences::FilePath(), c.expected.empty() ? "" : c.expected + "/preferences.db");
    Preferences::SetDataDir("/from/option");
    EXPECT_EQ(Preferences::DataDir(), "/from/option");
    Preferences::SetDataDir("");
  }
  Preferences::SetDataDir(dir.string());
}

TEST_F(PreferencesTest, EnvironmentFolderIsCreatedAndUsed) {
  fs::path nested = dir / "a" / "b" / "holeway";
  {
    ScopedEnv env("HOLEWAY_DATA_DIR", nested.c_str());
    Preferences::SetDataDir("");
    Preferences::SetInt("x", 11);
    EXPECT_TRUE(fs::exists(nested / "preferences.db"));
    Preferences::Close();
    EXPECT_EQ(Preferences::GetInt("x"), 11);
  }
  // The option's folder is a different store.
  Preferences::SetDataDir(dir.string());
  EXPECT_FALSE(Preferences::HasKey("x"));
}

TEST_F(PreferencesTest, NoDataFolderKeepsWorkingInMemory) {
  LogCapture log;
  ScopedEnv a("HOLEWAY_DATA_DIR", nullptr), b("XDG_DATA_HOME", nullptr), h("HOME", nullptr);
  Preferences::SetDataDir("");
  Preferences::SetInt("x", 5);
  EXPECT_EQ(Preferences::GetInt("x"), 5);
  EXPECT_FALSE(Preferences::IsPersistent());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  Preferences::SetDataDir(dir.string());
}

// A place the store cannot use: one error line naming it, values kept in memory, and the thing
// in the way left exactly as it was.
TEST_F(PreferencesTest, UnusableLocationKeepsWorkingInMemoryAndTouchesNothing) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> block;  // makes the obstacle; returns the named path
  };
  const Case cases[] = {
      {"the data folder is a file",
       [](const fs::path& root) {
         WriteBytes(root / "notadir", "user file");
         return root / "notadir";
       }},
      {"the preference file is a folder",
       [](const fs::path& root) {
         fs::create_directories(root / "d" / "preferences.db" / "keep");
         return root / "d" / "preferences.db";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path blocked = c.block(dir);
    Preferences::SetDataDir(blocked.filename() == "preferences.db" ? blocked.parent_path().string() : blocked.string());
    LogCapture log;
    Preferences::SetInt("x", 8);
    Preferences::SetString("y", "why");
    EXPECT_EQ(Preferences::GetInt("x"), 8);
    EXPECT_EQ(Preferences::GetString("y"), "why");
    EXPECT_FALSE(Preferences::IsPersistent());
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find(blocked.string()), std::string::npos) << log.Lines()[0].text;
    EXPECT_TRUE(fs::exists(blocked));
    if (fs::is_regular_file(blocked)) {
      EXPECT_EQ(ReadBytes(blocked), "user file");
    } else {
      EXPECT_TRUE(fs::exists(blocked / "keep"));
    }
  }
}

// Makes a real store with enough rows to span several pages, then returns its bytes.
std::string BuildStoreBytes(const fs::path& file) {
  Preferences::SetDataDir(file.parent_path().string());
  for (int i = 0; i < 24; ++i) Preferences::SetString("key" + std::to_string(i), std::string(1000, 'v'));
  Preferences::Close();
  return ReadBytes(file);
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideNeverDeleted) {
  struct Case {
    const char* name;
    std::function<std::string(const fs::path&)> damage;  // writes the damaged file, returns its bytes
  };
  const Case cases[] = {
      {"not a database",
       [](const fs::path& file) {
         std::string junk = "this is not an SQLite file, but it is the user's: keep it";
         WriteBytes(file, junk);
         WriteBytes(fs::path(file.string() + "-journal"), "stale journal");
         return junk;
       }},
      {"a damaged page",
       [](const fs::path& file) {
         std::string bytes = BuildStoreBytes(file);
         for (size_t i = 4096; i < 4096 + 64 && i < bytes.size(); ++i) bytes[i] = '\xff';
         WriteBytes(file, bytes);
         return bytes;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = dir / c.name;
    fs::create_directories(folder);
    fs::path file = folder / "preferences.db";
    std::string original = c.damage(file);
    Preferences::SetDataDir(folder.string());

    LogCapture log;
    EXPECT_EQ(Preferences::GetInt("LastComplitedLevel", 0), 0);
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;

    auto aside = FilesStartingWith(folder, "preferences.db.corrupt-");
    std::erase_if(aside, [](const fs::path& p) { return p.string().ends_with("-journal"); });
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
    EXPECT_EQ(ReadBytes(aside[0]), original);
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));  // a journal goes with its file

    // A new store took its place and keeps what is written from now on.
    EXPECT_TRUE(Preferences::IsPersistent());
    Preferences::SetInt("LastComplitedLevel", 2);
    Preferences::Close();
    EXPECT_EQ(Preferences::GetInt("LastComplitedLevel", 0), 2);
    EXPECT_EQ(IntegrityCheck(file), "ok");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  }
}

TEST_F(PreferencesTest, FileDamagedWhileOpenIsMovedAsideOnNextUse) {
  Preferences::SetInt("a", 1);
  ASSERT_TRUE(Preferences::IsPersistent());
  WriteBytes(File(), std::string(8192, '#'));  // something else scribbles over it

  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("a", -1), -1);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  ASSERT_EQ(FilesStartingWith(dir, "preferences.db.corrupt-").size(), 1u);
  Preferences::SetInt("a", 2);
  Preferences::Close();
  EXPECT_EQ(Preferences::GetInt("a", -1), 2);
}

// The value a writer process stores, big enough to span several database pages.
std::string Payload(int value) {
  std::string unit = "value " + std::to_string(value) + ";";
  std::string out;
  while (out.size() < 6000) out += unit;
  return out;
}

// The number of a whole Payload, 0 for none, -1 for anything else (a torn or mixed text).
int PayloadNumber(const std::string& text) {
  if (text.empty()) return 0;
  int n = std::atoi(text.c_str() + std::min<size_t>(text.size(), 6));
  return n > 0 && text == Payload(n) ? n : -1;
}

TEST_F(PreferencesTest, WriterKilledMidStreamLeavesOldOrNewValueAndIntactFile) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "needs fork(), which the browser build has not";
#endif
  LogCapture log;
  std::mt19937 rng(7041);
  std::uniform_int_distribution<int> delayMicros(0, 8000);
  int committed = 0;      // the counter as read before each round
  int committedText = 0;  // the number in the text as read before each round
  int roundsThatAdvanced = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Preferences::Close();
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // Each value is announced before its write starts, so any stored value was announced.
      for (int v = Preferences::GetInt("counter", 0) + 1;; ++v) {
        if (write(fds[1], &v, sizeof v) != sizeof v) _exit(3);
        Preferences::SetInt("counter", v);
        Preferences::SetString("text", Payload(v));
      }
    }
    ASSERT_GT(pid, 0);
    close(fds[1]);
    int first = 0;
    bool started = read(fds[0], &first, sizeof first) == sizeof first;  // the writer is in its loop
    // A synced commit can outlast the whole random delay on a slow or busy disk, so the kill
    // waits for the next value: both writes of `first` have returned once it is announced.
    int lastAnnounced = first, v = 0;
    if (started && read(fds[0], &v, sizeof v) == sizeof v) lastAnnounced = v;
    int returned = lastAnnounced - 1;  // the newest value whose writes had returned
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(fds[0], &v, sizeof v) == sizeof v) lastAnnounced = v;
    close(fds[0]);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFSIGNALED(status));

    int value = Preferences::GetInt("counter", 0);
    EXPECT_TRUE(value == committed || (value >= first && value <= lastAnnounced))
        << "stored " << value << ", before " << committed << ", written " << first << ".." << lastAnnounced;
    // A write that returned is kept whatever the kill interrupted after it.
    EXPECT_GE(value, returned) << "written " << first << ".." << lastAnnounced;
    // The string follows the counter: a whole payload, no older than before, no newer than it.
    std::string text = Preferences::GetString("text");
    int textNumber = PayloadNumber(text);
    EXPECT_TRUE(textNumber >= committedText && textNumber <= value)
        << "text " << text.substr(0, 40) << " with counter " << value << ", text before " << committedText;
    EXPECT_GE(textNumber, returned) << "text " << text.substr(0, 40);
    EXPECT_EQ(IntegrityCheck(File()), "ok");
    roundsThatAdvanced += value != committed;
    committed = value;
    committedText = textNumber;
  }
  EXPECT_GT(roundsThatAdvanced, 0) << "the writer never got a value stored; the kill came too early every time";
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_TRUE(FilesStartingWith(dir, "preferences.db.corrupt-").empty());
}

}  // namespace
