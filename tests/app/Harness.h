#pragma once
// Running the holeway executable from tests: a private virtual display (Xvfb picks a free
// number itself through -displayfd, so parallel tests never collide), a scratch folder, and
// runs that capture the exit code, stdout and stderr, optionally held to fewer processors, a
// file size limit, or killed half way.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace harness {

// The press-and-drag on the dig field's middle block that several window and digest tests replay.
inline const std::string kDigScript = std::string(HOLEWAY_SOURCE_DIR) + "/tests/app/dig-level1.txt";
// The dig field: a project whose level 1 is three blocks and no squad, so a run there goes on for
// as many frames as it is given, however it digs.
inline const std::string kDigField = std::string(HOLEWAY_SOURCE_DIR) + "/tests/app/field";

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A folder removed with everything in it when the test ends.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "holeway-test-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// An Xvfb server started for this test and stopped (by its process id) when it ends.
class VirtualDisplay {
 public:
  // Starts the server; false with the reason.
  bool Start(std::string& error, int width = 1280, int height = 720) {
    int fds[2];
    if (pipe(fds) != 0) return error = "pipe failed", false;
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      _pid = 0;
      return error = "cannot start Xvfb (scripts/bootstrap installs the xvfb package)", false;
    }
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return error = "Xvfb did not report its display number", false;
    _display = ":" + number;
    return true;
  }
  ~VirtualDisplay() {
    if (_pid > 0) {
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
  }
  const std::string& display() const { return _display; }

 private:
  pid_t _pid = 0;
  std::string _display;
};

struct RunResult {
  int exitCode = -1;
  std::string out, err;
  // The last line of stdout.
  std::string LastLine() const {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    auto nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
  }
};

// How a run is held in: at most `cpus` processors, files of at most `fileSizeLimit` bytes (a
// write beyond fails as on a full disk), killed (SIGKILL) once `killWhenFile` holds `killAtBytes`
// bytes, run as the user `uid` (from root: a file root owns can then be read-only to it), with
// `env` ("NAME=value") added to its environment. Zero, empty or -1: no such limit.
struct Limits {
  int cpus = 0;
  long fileSizeLimit = 0;
  std::string killWhenFile;
  long killAtBytes = 0;
  int uid = -1;
  std::vector<std::string> env;

  static Limits Cpus(int n) {
    Limits l;
    l.cpus = n;
    return l;
  }
  static Limits FileSize(long bytes) {
    Limits l;
    l.fileSizeLimit = bytes;
    return l;
  }
  static Limits KillWhen(const std::string& file, long bytes) {
    Limits l;
    l.killWhenFile = file;
    l.killAtBytes = bytes;
    return l;
  }
};

// Runs the executable with `args`; `display` "" runs it with no display at all.
inline RunResult Run(const std::vector<std::string>& args, const std::string& display, const ScratchDir& scratch,
                     const Limits& limits = {}) {
  static std::atomic<int> counter = 0;  // runs may go at once from two threads
  const std::string run = std::to_string(counter++);
  std::string outPath = scratch / ("out" + run + ".txt");
  std::string errPath = scratch / ("err" + run + ".txt");
  std::vector<std::string> all = {HOLEWAY_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  auto given = [&limits](const std::string& kv) {
    for (const std::string& own : limits.env)
      if (kv.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    if (kv.rfind("DISPLAY=", 0) == 0 || kv.rfind("WAYLAND_DISPLAY=", 0) == 0 || given(kv)) continue;
    env.push_back(kv);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.insert(env.end(), limits.env.begin(), limits.env.end());
  // Window runs play to SDL's silent dummy device, so the suite neither sounds off on a desk
  // nor hears from the machine's sound libraries; a test that wants another driver sets it.
  if (!getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  RunResult r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outFd, 1);
    dup2(errFd, 2);
#ifndef __EMSCRIPTEN__  // the browser build has no processors to pin (nor fork, which its suites skip)
    if (limits.cpus > 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int i = 0; i < limits.cpus; ++i) CPU_SET(i, &set);
      sched_setaffinity(0, sizeof set, &set);
    }
#endif
    if (limits.fileSizeLimit > 0) {
      rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
    }
    if (limits.uid >= 0 && (setgid(static_cast<gid_t>(limits.uid)) != 0 || setuid(static_cast<uid_t>(limits.uid)) != 0))
      _exit(126);
    execve(all[0].c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(outFd);
  close(errFd);
  if (pid > 0) {
    int status = 0;
    if (!limits.killWhenFile.empty()) {
      auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (waitpid(pid, &status, WNOHANG) == 0) {
        std::error_code ec;
        auto size = std::filesystem::file_size(limits.killWhenFile, ec);
        if ((!ec && static_cast<long>(size) >= limits.killAtBytes) || std::chrono::steady_clock::now() > giveUp) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    } else {
      waitpid(pid, &status, 0);
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  r.out = ReadAll(outPath);
  r.err = ReadAll(errPath);
  return r;
}

// A test that plays the game: its own virtual display and scratch folder; runs play level 1 of
// the dig field (or of the --assets given, or the --scene given) at 1280x720 with preferences
// kept in the scratch folder.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.Start(error)) << error;
  }
  RunResult Play(std::vector<std::string> args, bool headless, const Limits& limits = {}) {
    auto given = [&args](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    if (!given("--scene") && !given("--assets")) args.insert(args.end(), {"--assets", kDigField});
    if (!given("--scene") && !given("--level")) args.insert(args.end(), {"--level", "1"});
    args.insert(args.end(), {"--data-dir", scratch / "data", "--width", "1280", "--height", "720"});
    if (headless) args.push_back("--headless");
    return harness::Run(args, headless ? "" : display.display(), scratch, limits);
  }
  VirtualDisplay display;
  ScratchDir scratch;
};

// The closing JSON line's "digest", or "" when it has none.
inline std::string DigestOf(const RunResult& r) {
  auto at = r.out.rfind("\"digest\":\"");
  return at == std::string::npos ? "" : r.out.substr(at + 10, 16);
}

}  // namespace harness
