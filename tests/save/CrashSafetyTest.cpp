// Kills a writer (writer/SaveWriter.cpp) with SIGKILL at random moments while it saves, again
// and again, and checks after every kill that "Data" holds the last complete step or the one
// being written, whole and readable, and that "LastComplitedLevel" never goes backwards.
// HOLEWAY_SAVE_KILLS sets the number of kills (the long form), HOLEWAY_SAVE_SEED the moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "SaveTestKit.h"
#include "game/TempSaveLoad.h"
#include "writer/WriterRecord.h"

namespace fs = std::filesystem;

namespace {

int EnvInt(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : otherwise;
}

// A running writer and the pipe of its reports.
class Writer {
 public:
  explicit Writer(const std::string& dataDir) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      dup2(fds[1], STDOUT_FILENO);
      execl(HOLEWAY_SAVE_WRITER, HOLEWAY_SAVE_WRITER, dataDir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    _reports = fds[0];
  }
  ~Writer() {
    if (_pid > 0) Kill();
    if (_reports >= 0) close(_reports);
  }

  // Waits for the "ready" line; false when the writer ended or said nothing for a minute.
  bool WaitReady() {
    while (_text.find("ready\n") == std::string::npos) {
      pollfd p{_reports, POLLIN, 0};
      if (poll(&p, 1, 60000) <= 0 || !ReadSome()) return false;
    }
    return true;
  }
  void Kill() {
    kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    while (ReadSome()) {
    }
  }
  // The last k of the reports that start with `tag` ("D" or "L"), or -1.
  int LastReported(char tag) const {
    int last = -1;
    size_t at = 0;
    while ((at = _text.find(std::string(1, tag) + " ", at)) != std::string::npos) {
      if (at == 0 || _text[at - 1] == '\n') last = std::atoi(_text.c_str() + at + 2);
      at += 2;
    }
    return last;
  }

 private:
  bool ReadSome() {
    char buffer[4096];
    ssize_t n = read(_reports, buffer, sizeof buffer);
    if (n <= 0) return false;
    _text.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t _pid = -1;
  int _reports = -1;
  std::string _text;
};

TEST(CrashSafety, KilledWhileSavingTheRecordIsTheOldOrTheNewStepAndTheLevelNeverGoesBack) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "kills a forked writer, and the browser build has no fork()";
#endif
  const int kills = EnvInt("HOLEWAY_SAVE_KILLS", 300);
  const unsigned seed = static_cast<unsigned>(EnvInt("HOLEWAY_SAVE_SEED", static_cast<int>(std::random_device{}())));
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE("HOLEWAY_SAVE_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> waitMicros(0, 20000);

  savetest::DataFolder folder;
  const fs::path journal = folder.path / "preferences.db-journal";
  int step = 0;       // the step "Data" holds after the last check
  int level = 0;      // "LastComplitedLevel" after the last check
  int midWrite = 0;   // kills that left a transaction to roll back
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    Preferences::Close();  // the writer has the file to itself
    int reportedStep, reportedLevel;
    {
      Writer writer(folder.path.string());
      ASSERT_TRUE(writer.WaitReady()) << "the writer did not start";
      std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(random)));
      writer.Kill();
      reportedStep = writer.LastReported('D');
      reportedLevel = writer.LastReported('L');
    }
    if (fs::exists(journal)) ++midWrite;

    // A write that was reported is complete; only the one after it may be in flight.
    const int oldStep = reportedStep >= 0 ? reportedStep : step;
    // The writer stores the loaded record before it says it is ready.
    ASSERT_TRUE(Preferences::HasKey("Data")) << "the record was lost";
    const std::string text = Preferences::GetString("Data", "");
    SaveLoadData stored;
    std::vector<std::string> problems;
    if (!text.empty()) {
      ASSERT_EQ(ReadRecordText(text, "Data", stored, problems), RecordRead::Whole) << text;
      ASSERT_EQ(RecordToText(stored), text) << "the stored text is not one the game wrote";
    }
    const int now = stored.Game.Coins.Value();
    ASSERT_TRUE(now == oldStep || now == oldStep + 1) << "stored step " << now << ", last complete " << oldStep;
    ASSERT_TRUE(writerrecord::IsStep(stored, now)) << "a mix of two steps: " << text;

    const int storedLevel = Preferences::GetInt(TempSaveLoad::KEY_LastComplitedLevel, 0);
    ASSERT_GE(storedLevel, level) << "LastComplitedLevel went backwards";
    ASSERT_GE(storedLevel, reportedLevel) << "a complete level write was lost";
    ASSERT_LE(storedLevel, now) << "the level is written after the record";
    step = now;
    level = storedLevel;
  }
  Preferences::Close();
  std::printf("[ figures  ] %d kills, %d inside a transaction; the record reached step %d\n", kills, midWrite, step);
  EXPECT_GT(step, kills / 10) << "the writer hardly saved between kills: the kills tested little";
}

}  // namespace
