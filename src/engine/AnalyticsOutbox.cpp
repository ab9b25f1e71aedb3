/*
 * Stores analytics events in a SQLite table until they have been sent. Append checks an event,
 * writes its parameters as JSON text and drops the oldest rows beyond the limit. A sender calls
 * Read with the last id it has seen, handles the page, and then calls RemoveThrough with the
 * page's lastId. Rows are checked again on reading, and one that fails is logged and passed over.
 * Each operation first creates the table if it is missing, so they can be called in any order.
 */
#include "engine/AnalyticsOutbox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/EscapedText.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PreferenceDatabase.h"
#include "engine/SqlStatement.h"

namespace {
constexpr const char* kSubject = "AnalyticsOutbox";

// Parameters are a JSON array of [key, kind, value] triples, which keeps their order.
constexpr const char* kOutboxSchema =
    "CREATE TABLE IF NOT EXISTS analytics_outbox ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " client TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL)";

// Doubles from here on round to an infinite float; FLT_MAX's shortest decimal lies just above FLT_MAX.
constexpr double kFloatRoundsToInfinity = 0x1.ffffffp127;

// The shortest decimal that reads back as the same float, so 12.3f is stored as 12.3 and not
// as the double nearest to it (12.300000190734863).
double ShortestForFloat(float value) {
  char digits[32];
  // Nine significant digits identify any finite float, so the loop finds a match for each of them.
  // 12.3f matches at 6 digits; 16777216 reads back as 16777200 at 6 and 16777220 at 7, and matches
  // at 8. Only NaN, which never equals itself, gets past the loop.
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
    double shown = std::strtod(digits, nullptr);
    if (static_cast<float>(shown) == value) return shown;
  }
  return static_cast<double>(value);
}

nlohmann::ordered_json ParametersJson(const AnalyticsParameters& parameters) {
  auto out = nlohmann::ordered_json::array();
  for (const auto& [key, value] : parameters) {
    nlohmann::ordered_json v;
    switch (value.kind) {
      case AnalyticsValueKind::Text: v = value.text; break;
      case AnalyticsValueKind::Bool: v = value.flag; break;
      case AnalyticsValueKind::Float: v = ShortestForFloat(value.real); break;
      case AnalyticsValueKind::Int: v = value.integer; break;
    }
    // The kind is stored beside the value because JSON alone does not tell an Int from a Float of
    // the same worth. An Int 3 under "level" becomes ["level","int",3].
    out.push_back({key, AnalyticsKindName(value.kind), v});
  }
  return out;
}

// Invalid UTF-8 in a name or text becomes U+FFFD instead of stopping the dump.
std::string Dumped(const nlohmann::ordered_json& j) {
  // An indent of -1 puts everything on one line, and line breaks inside a text come out escaped,
  // so the result never spans lines.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The length is counted in bytes, so a name outside ASCII reaches the limit with fewer characters.
bool IsName(const std::string& s) { return !s.empty() && s.size() <= AnalyticsOutbox::kMaxNameLength; }

// Why `parameters` cannot be stored, or "" when they can.
std::string RefusalOf(const AnalyticsParameters& parameters) {
  if (parameters.size() > AnalyticsOutbox::kMaxParameters)
    return std::to_string(parameters.size()) + " parameters, more than " + std::to_string(AnalyticsOutbox::kMaxParameters);
  for (size_t i = 0; i < parameters.size(); ++i) {
    const auto& [key, value] = parameters[i];
    // Cut to 80 bytes because the key's length is not checked yet and the log line should stay
    // readable.
    std::string where = "parameter " + QuotedForLine(key.substr(0, 80));
    if (!IsName(key)) return where + ": a key is 1 to " + std::to_string(AnalyticsOutbox::kMaxNameLength) + " bytes";
    // Compares with the earlier keys only: for a, b, a the third is refused. The work grows with
    // the square of the count, which the check above bounds.
    for (size_t j = 0; j < i; ++j)
      if (parameters[j].first == key) return where + ": given twice";
    if (value.kind == AnalyticsValueKind::Text && value.text.size() > AnalyticsOutbox::kMaxTextLength)
      return where + ": the text is more than " + std::to_string(AnalyticsOutbox::kMaxTextLength) + " bytes";
    // JSON has no infinity or NaN; the dump would write null, which ParseParameters refuses as a
    // float.
    if (value.kind == AnalyticsValueKind::Float && !std::isfinite(value.real)) return where + ": not a finite number";
  }
  return "";
}

// Reads the stored triples back; "" or why they are not ours.
std::string ParseParameters(const Json& json, AnalyticsParameters& out) {
  // On a refusal `out` may already hold the triples before the bad one, so the caller has to
  // discard it; Read does so by not keeping the event.
  if (!json.is_array()) return "parameters are not an array";
  if (json.size() > AnalyticsOutbox::kMaxParameters)
    return std::to_string(json.size()) + " parameters, more than " + std::to_string(AnalyticsOutbox::kMaxParameters);
  for (size_t i = 0; i < json.size(); ++i) {
    const Json& t = json[i];
    std::string where = "parameter " + std::to_string(i + 1);
    if (!t.is_array() || t.size() != 3 || !t[0].is_string() || !t[1].is_string())
      return where + " is not [key, kind, value]";
    std::string key = t[0].get<std::string>();
    if (!IsName(key)) return where + ": a key is 1 to " + std::to_string(AnalyticsOutbox::kMaxNameLength) + " bytes";
    const Json& v = t[2];
    std::string kind = t[1].get<std::string>();
    AnalyticsValue value;
    // The size is looked at through a reference, so an overlong text is refused before it is
    // copied.
    if (kind == "text" && v.is_string() && v.get_ref<const std::string&>().size() <= AnalyticsOutbox::kMaxTextLength) {
      value = AnalyticsValue::Text(v.get<std::string>());
    } else if (kind == "bool" && v.is_boolean()) {
      value = AnalyticsValue::Bool(v.get<bool>());
    } else if (kind == "float" && v.is_number() && std::fabs(v.get<double>()) < kFloatRoundsToInfinity) {
      value = AnalyticsValue::Float(static_cast<float>(v.get<double>()));
    } else if (kind == "int" && v.is_number_unsigned() && v.get<uint64_t>() <= INT32_MAX) {
      // The JSON parser keeps non-negative whole numbers as unsigned and negative ones as signed,
      // so each has its own range check: 7 is taken here and -7 in the next branch, while
      // 4294967296 fits neither and is refused.
      value = AnalyticsValue::Int(static_cast<int32_t>(v.get<uint64_t>()));
    } else if (kind == "int" && v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= INT32_MIN) {
      value = AnalyticsValue::Int(static_cast<int32_t>(v.get<int64_t>()));
    } else {
      return where + " (" + QuotedForLine(key.substr(0, 80)) + "): " + ShownForLine(v) + " is not a value of kind " +
             QuotedForLine(kind.substr(0, 80));
    }
    for (const auto& earlier : out)
      if (earlier.first == key) return where + ": the key " + QuotedForLine(key.substr(0, 80)) + " is given twice";
    out.emplace_back(std::move(key), std::move(value));
  }
  return "";
}

// Logs only: the row stays in the table until RemoveThrough or Append's trimming reaches its id.
// `why` can quote stored text, so its control bytes are escaped.
void LogSkipped(int64_t id, const std::string& why) {
  Debug::LogError(std::string(kSubject) + ": " + PreferenceDatabase::Where() + ", row " + std::to_string(id) + ": " +
                  EscapeControlBytes(why) + "; skipped");
}

// Reads one stored row into `event`; false (logged) when it is not ours.
bool ReadRow(const SqlStatement& st, AnalyticsEvent& event) {
  // Read before any check, so each message below can name the row.
  event.id = st.Int(0);
  for (int column : {1, 2}) {
    const char* field = column == 1 ? "client" : "name";
    // SQLite does not hold a column to its declared type, and a blob can sit in a TEXT column. The
    // type is asked before the text, since asking for text may convert the value.
    if (st.Type(column) != SQLITE_TEXT || !IsName(st.Text(column))) {
      LogSkipped(event.id, std::string("the ") + field + " is not a text of 1 to " +
                               std::to_string(AnalyticsOutbox::kMaxNameLength) + " bytes");
      return false;
    }
  }
  event.client = st.Text(1);
  event.name = st.Text(2);
  if (st.Type(3) != SQLITE_TEXT) {
    LogSkipped(event.id, "the parameters are not a text");
    return false;
  }
  Json json;
  std::string error;
  if (!ParseJsonText(st.Text(3), "parameters", json, error)) {
    LogSkipped(event.id, error);
    return false;
  }
  std::string why = ParseParameters(json, event.parameters);
  if (!why.empty()) LogSkipped(event.id, why);
  return why.empty();
}

}  // namespace

// Like the three makers below, sets `kind` together with the one member that kind reads; the other
// members keep their defaults.
AnalyticsValue AnalyticsValue::Text(std::string value) {
  AnalyticsValue v;
  v.kind = AnalyticsValueKind::Text;
  v.text = std::move(value);
  return v;
}

AnalyticsValue AnalyticsValue::Bool(bool value) {
  AnalyticsValue v;
  v.kind = AnalyticsValueKind::Bool;
  v.flag = value;
  return v;
}

AnalyticsValue AnalyticsValue::Float(float value) {
  AnalyticsValue v;
  v.kind = AnalyticsValueKind::Float;
  v.real = value;
  return v;
}

AnalyticsValue AnalyticsValue::Int(int32_t value) {
  AnalyticsValue v;
  v.kind = AnalyticsValueKind::Int;
  v.integer = value;
  return v;
}

// These words are stored in the rows and compared in ParseParameters, so changing one makes the
// rows already stored with it unreadable.
const char* AnalyticsKindName(AnalyticsValueKind kind) {
  switch (kind) {
    case AnalyticsValueKind::Text: return "text";
    case AnalyticsValueKind::Bool: return "bool";
    case AnalyticsValueKind::Float: return "float";
    case AnalyticsValueKind::Int: return "int";
  }
  return "?";
}

// Parameters stay an array of triples here too, so a reader of the line gets their order and
// kinds.
std::string AnalyticsEventJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["id"] = event.id;
  line["client"] = event.client;
  line["name"] = event.name;
  line["parameters"] = ParametersJson(event.parameters);
  return Dumped(line);
}

// Returns the new row's id, or 0 when nothing was stored; SQLite's own numbering starts at 1, so 0
// cannot be mistaken for a row.
int64_t AnalyticsOutbox::Append(const std::string& client, const std::string& name,
                                const AnalyticsParameters& parameters) {
  // Only the first reason found is reported, with the client looked at before the event name and
  // the parameters last.
  std::string why = !IsName(client) ? "the client name is not 1 to 255 bytes"
                    : !IsName(name) ? "the event name is not 1 to 255 bytes"
                                    : RefusalOf(parameters);
  std::string action = "append " + QuotedForLine(name.substr(0, 80)) + " for " + QuotedForLine(client.substr(0, 80));
  if (!why.empty()) {
    Debug::LogError(std::string(kSubject) + ": cannot " + action + ": " + why + "; not stored");
    return 0;
  }
  std::string stored = Dumped(ParametersJson(parameters));
  int64_t id = 0;
  PreferenceDatabase::Run(kSubject, action, [&](sqlite3* db) {
    // The insert and the trimming share one transaction, so they take effect together.
    SqlTransaction tx(db);
    if (tx.began() != SQLITE_OK) return tx.began();
    if (int rc = SqlExec(db, kOutboxSchema); rc != SQLITE_OK) return rc;
    SqlStatement insert(db, "INSERT INTO analytics_outbox (client, name, parameters) VALUES (?1, ?2, ?3)");
    if (int rc = SqlDone(insert.Bind(1, client).Bind(2, name).Bind(3, stored).Step()); rc != SQLITE_OK) return rc;
    // Taken right after the insert, as the call reports the latest insert on this connection.
    int64_t newId = sqlite3_last_insert_rowid(db);
    // A player who is never online must not fill the disk: the oldest events make room.
    SqlStatement trim(db, "DELETE FROM analytics_outbox WHERE id <= ?1");
    // Trims by id and not by counting rows. With a limit of 100, a new id of 250 removes ids up to
    // 150 and leaves 151 to 250; where ids are missing, fewer than 100 rows remain.
    if (int rc = SqlDone(trim.Bind(1, newId - kMaxEvents).Step()); rc != SQLITE_OK) return rc;
    int rc = tx.Commit();
    // Set only after the commit succeeded, so a failed one still returns 0.
    if (rc == SQLITE_OK) id = newId;
    return rc;
  });
  return id;
}

// `maxRows` bounds the rows looked at, not the events returned: skipped rows count too, so a page
// can be empty without being the end.
AnalyticsOutboxPage AnalyticsOutbox::Read(int64_t afterId, size_t maxRows) {
  AnalyticsOutboxPage page;
  // Set before the database is asked, so a Run that never reaches the step still hands the
  // caller's position back.
  page.lastId = afterId;
  PreferenceDatabase::Run(kSubject, "read the outbox", [&](sqlite3* db) {
    page = {};
    page.lastId = afterId;
    if (int rc = SqlExec(db, kOutboxSchema); rc != SQLITE_OK) return rc;
    // Makes SQLite answer SQLITE_TOOBIG for a value over the limit instead of loading it.
    SqlLengthLimit limit(db, static_cast<int>(kMaxStoredBytes));
    size_t scanned = 0;
    // Goes round again only after an oversized row, which ends the query early. With ids 5, 6, 7
    // and 6 too big, the first round reads 5 and steps over 6, and the second starts at 7.
    while (scanned < maxRows) {
      SqlStatement st(db, "SELECT id, client, name, parameters FROM analytics_outbox WHERE id > ?1 ORDER BY id LIMIT ?2");
      st.Bind(1, page.lastId).Bind(2, static_cast<int64_t>(maxRows - scanned));
      int rc;
      while ((rc = st.Step()) == SQLITE_ROW) {
        ++scanned;
        AnalyticsEvent event;
        if (ReadRow(st, event)) page.events.push_back(std::move(event));
        // Moves on for a skipped row as well; otherwise the next Read would meet the same bad row
        // again.
        page.lastId = st.Int(0);
      }
      if (rc == SQLITE_DONE) {
        // Fewer rows than asked for means none are left. With 4 rows and a `maxRows` of 10 this is
        // the end; with exactly 10 it is left open, and the next Read finds no rows and reports
        // it.
        page.end = scanned < maxRows;
        return SQLITE_OK;
      }
      if (rc != SQLITE_TOOBIG) return rc;
      // The next row holds a value over the limit: its id alone is read, and it is passed over.
      SqlStatement next(db, "SELECT id FROM analytics_outbox WHERE id > ?1 ORDER BY id LIMIT 1");
      if ((rc = next.Bind(1, page.lastId).Step()) != SQLITE_ROW) return SqlDone(rc);
      page.lastId = next.Int(0);
      ++scanned;
      LogSkipped(page.lastId, "a value is more than " + std::to_string(kMaxStoredBytes) + " bytes");
    }
    // Reached when an oversized row used up the last of `maxRows`, or when `maxRows` is 0. No
    // query has run dry by then, so one more asks whether anything follows.
    SqlStatement more(db, "SELECT 1 FROM analytics_outbox WHERE id > ?1 LIMIT 1");
    int rc = more.Bind(1, page.lastId).Step();
    page.end = rc != SQLITE_ROW;
    return rc == SQLITE_ROW ? SQLITE_OK : SqlDone(rc);
  });
  return page;
}

// Also removes rows that Read skipped, as long as their id is not above `id`. AUTOINCREMENT never
// gives a removed id out again, so an old position does not hide newer events.
void AnalyticsOutbox::RemoveThrough(int64_t id) {
  PreferenceDatabase::Run(kSubject, "remove sent events", [&](sqlite3* db) {
    if (int rc = SqlExec(db, kOutboxSchema); rc != SQLITE_OK) return rc;
    SqlStatement st(db, "DELETE FROM analytics_outbox WHERE id <= ?1");
    return SqlDone(st.Bind(1, id).Step());
  });
}

// Counts the rows Read would skip as well, and gives 0 when the database cannot be read.
int64_t AnalyticsOutbox::Count() {
  int64_t count = 0;
  PreferenceDatabase::Run(kSubject, "count the outbox", [&](sqlite3* db) {
    if (int rc = SqlExec(db, kOutboxSchema); rc != SQLITE_OK) return rc;
    SqlStatement st(db, "SELECT count(*) FROM analytics_outbox");
    int rc = st.Step();
    if (rc == SQLITE_ROW) count = st.Int(0);
    return rc == SQLITE_ROW ? SQLITE_OK : SqlDone(rc);
  });
  return count;
}
