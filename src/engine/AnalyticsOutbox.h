#pragma once
// The analytics clients' durable outbox: a table in the preference database that keeps every
// reported event in the order it was reported, with the client it was for and its parameters
// and their kinds. Each append is one synced transaction, so a restart (or a kill) never loses
// or reorders what was appended; an uploader reads the oldest events, sends them and removes
// what it sent. Rows that are not ours (wrong types, broken or oversize values) are skipped with
// one log line each and never read whole into memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class AnalyticsValueKind { Text, Bool, Float, Int };

// One parameter value of one of the four kinds; the fields of the other kinds stay zero.
struct AnalyticsValue {
  AnalyticsValueKind kind = AnalyticsValueKind::Int;
  std::string text;
  bool flag = false;
  float real = 0.0f;
  int32_t integer = 0;

  static AnalyticsValue Text(std::string value);
  static AnalyticsValue Bool(bool value);
  static AnalyticsValue Float(float value);
  static AnalyticsValue Int(int32_t value);
  bool operator==(const AnalyticsValue&) const = default;
};

// A kind's name as stored and dumped: "text", "bool", "float", "int".
const char* AnalyticsKindName(AnalyticsValueKind kind);

// Parameters by key, in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  int64_t id = 0;      // the outbox's order: larger is later, never reused
  std::string client;  // which outside service it was for
  std::string name;
  AnalyticsParameters parameters;
};

// The event as one line of JSON: {"id":..,"client":..,"name":..,"parameters":[[key, kind, value],
// ...]}, floats as the shortest decimal that reads back as the same float.
std::string AnalyticsEventJsonLine(const AnalyticsEvent& event);

// A run of stored rows, oldest first.
struct AnalyticsOutboxPage {
  std::vector<AnalyticsEvent> events;  // the readable rows
  int64_t lastId = 0;                  // the last row looked at, read or skipped (the next page's afterId)
  bool end = true;                     // no rows after lastId
};

namespace AnalyticsOutbox {
constexpr size_t kMaxNameLength = 255;    // client, event and parameter names
constexpr size_t kMaxTextLength = 1024;   // one text value
constexpr size_t kMaxParameters = 32;
constexpr size_t kMaxStoredBytes = 256u << 10;  // any one stored value, read back
constexpr int64_t kMaxEvents = 100000;    // beyond this many the oldest go

// Appends one event in one durable transaction; its id, or 0 when it breaks a limit above or
// holds a float that is not finite (one log line, nothing stored) or the store failed.
int64_t Append(const std::string& client, const std::string& name, const AnalyticsParameters& parameters);
// Up to `maxRows` stored rows after `afterId`, oldest first.
AnalyticsOutboxPage Read(int64_t afterId, size_t maxRows);
// Removes every row up to and including `id` (what an uploader has sent).
void RemoveThrough(int64_t id);
// The number of stored rows, readable or not.
int64_t Count();
}  // namespace AnalyticsOutbox
