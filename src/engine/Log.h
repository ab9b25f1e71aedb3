#pragma once
// The engine log: information, warning and error lines. Lines go to stderr and to every
// listener (the on-screen debug window, a test's LogCapture).
#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Debug {
void Log(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);
void Write(LogLevel level, const std::string& text);
// Silences stderr output (listeners still get every line); returns the previous setting.
bool SetQuiet(bool quiet);
using LogListener = std::function<void(const LogLine&)>;
// Adds a listener and returns its id for RemoveListener.
int AddListener(LogListener listener);
void RemoveListener(int id);
}  // namespace Debug

// Collects every line written while it lives; for tests.
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  // Number of lines of `level` whose text equals `text` exactly.
  int Count(LogLevel level, const std::string& text) const;
  // Whether any line of `level` contains `fragment`.
  bool Contains(LogLevel level, const std::string& fragment) const;
  int CountLevel(LogLevel level) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<LogLine> _lines;
  int _listenerId;
  bool _previousQuiet;
};
