/*
 * Keeps a bounded list of log entries for each World. Write stamps an entry with the World's time
 * and drops the oldest beyond the limit; CaptureEngineLog feeds engine lines through the same
 * path.
 */
#include "engine/ui/DebugLogWindow.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace {
// The window shows what the current World's run wrote.
struct LogWindowEntries {
  std::deque<DebugLogEntry> entries;
};
std::deque<DebugLogEntry>& Store() { return WorldContext<LogWindowEntries>().entries; }
}  // namespace

namespace DebugLogWindow {

void Write(const std::string& key, const std::string& value, const std::string& category, const Color& color) {
  if (!World::HasCurrent()) return;  // no run to show it in
  auto& s = Store();
  s.push_back({key, value, category, color, World::Current().time.time});
  while (s.size() > kMaxEntries) s.pop_front();
}

const std::deque<DebugLogEntry>& Entries() { return Store(); }

void Clear() { Store().clear(); }

void CaptureEngineLog() {
  // One listener serves later Worlds too, because Write looks up the current store on each call.
  static bool added = false;
  if (added) return;
  added = true;
  Debug::AddListener([](const LogLine& line) {
    static const Color kColors[] = {{0.85f, 0.85f, 0.85f, 1.0f}, {1.0f, 0.8f, 0.25f, 1.0f}, {1.0f, 0.35f, 0.3f, 1.0f}};
    static const char* kNames[] = {"Log", "Warning", "Error"};
    // Indexes both tables, so the levels must stay numbered 0 to 2 in this order.
    int i = static_cast<int>(line.level);
    Write(kNames[i], line.text, "Engine", kColors[i]);
  });
}

}  // namespace DebugLogWindow
