/*
 * All lines pass through Write, which prints them to stderr unless quiet is set and then hands
 * them to the listeners. The quiet flag and the listeners live in one shared LogState. LogCapture
 * is a listener tied to an object's lifetime: its constructor sets quiet and registers, and its
 * destructor undoes both.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>

#include "engine/EscapedText.h"

namespace {
struct LogState {
  bool quiet = false;
  int nextId = 1;
  // Ids only go up and the map is ordered by id, so listeners are called in the order they were
  // added.
  std::map<int, Debug::LogListener> listeners;
};
LogState& State() {
  // Built on first use, so logging during static initialisation finds it ready.
  static LogState state;
  return state;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

namespace Debug {
void Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  // Escaped on stderr: a name or path from a data file cannot break the line or drive the terminal.
  if (!s.quiet) std::fprintf(stderr, "[%s] %s\n", LevelName(level), EscapeControlBytes(text).c_str());
  // Copy: a listener may remove itself while being told.
  auto listeners = s.listeners;
  // Listeners get the raw text, without the escapes used on stderr.
  LogLine line{level, text};
  for (auto& [id, listener] : listeners) listener(line);
}
void Log(const std::string& text) { Write(LogLevel::Info, text); }
void LogWarning(const std::string& text) { Write(LogLevel::Warning, text); }
void LogError(const std::string& text) { Write(LogLevel::Error, text); }
bool SetQuiet(bool quiet) {
  bool previous = State().quiet;
  State().quiet = quiet;
  return previous;
}
int AddListener(LogListener listener) {
  int id = State().nextId++;
  State().listeners[id] = std::move(listener);
  return id;
}
void RemoveListener(int id) { State().listeners.erase(id); }
}  // namespace Debug

LogCapture::LogCapture(bool quiet) {
  _previousQuiet = Debug::SetQuiet(quiet);
  // The listener holds this object's address, so the destructor has to remove it.
  _listenerId = Debug::AddListener([this](const LogLine& line) { _lines.push_back(line); });
}
LogCapture::~LogCapture() {
  Debug::RemoveListener(_listenerId);
  // Restores the earlier setting, so nested captures must end in reverse order.
  Debug::SetQuiet(_previousQuiet);
}
int LogCapture::Count(LogLevel level, const std::string& text) const {
  int n = 0;
  for (const auto& l : _lines) n += (l.level == level && l.text == text);
  return n;
}
bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
  for (const auto& l : _lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}
int LogCapture::CountLevel(LogLevel level) const {
  int n = 0;
  for (const auto& l : _lines) n += (l.level == level);
  return n;
}
