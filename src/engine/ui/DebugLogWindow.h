#pragma once
// The entries of the on-screen developer log: what the game writes to it (key, value, category,
// colour) and every engine log line. They belong to the current World (a line written with no
// World is not kept). The window shows them in a developer panel; headless runs keep them for
// tests.
#include <deque>
#include <string>

#include "engine/Math.h"

struct DebugLogEntry {
  std::string key;
  std::string value;
  std::string category;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  double time = 0.0;  // game seconds when written
};

namespace DebugLogWindow {
inline constexpr size_t kMaxEntries = 500;
// Adds one entry; the oldest go once kMaxEntries are kept.
void Write(const std::string& key, const std::string& value, const std::string& category, const Color& color);
const std::deque<DebugLogEntry>& Entries();
void Clear();
// Mirrors engine log lines (information, warning, error) into the window; idempotent.
void CaptureEngineLog();
}  // namespace DebugLogWindow
