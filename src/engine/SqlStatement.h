#pragma once
// A prepared SQLite statement with bound parameters, finalized when it goes out of scope. For the
// engine's tables in the preference database; nothing outside the engine includes SQLite.
#include <sqlite3.h>

#include <cstdint>
#include <string>

class SqlStatement {
 public:
  SqlStatement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~SqlStatement() { sqlite3_finalize(_stmt); }
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  SqlStatement& Bind(int index, const std::string& text) {
    if (_rc == SQLITE_OK)
      _rc = sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  SqlStatement& Bind(int index, int64_t value) {
    if (_rc == SQLITE_OK) _rc = sqlite3_bind_int64(_stmt, index, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE, or the error of preparing, binding or stepping.
  int Step() { return _rc == SQLITE_OK ? sqlite3_step(_stmt) : _rc; }
  int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
  // The column's SQLite type (SQLITE_INTEGER, SQLITE_TEXT, ...).
  int Type(int column) const { return sqlite3_column_type(_stmt, column); }
  std::string Text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_stmt, column));
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc;
};

// SQLITE_DONE (a statement ran to its end) as SQLITE_OK; any other code as it is.
inline int SqlDone(int rc) { return rc == SQLITE_DONE ? SQLITE_OK : rc; }

// Runs a statement to its end; SQLITE_OK or the error.
inline int SqlExec(sqlite3* db, const char* sql) {
  SqlStatement st(db, sql);
  int rc;
  while ((rc = st.Step()) == SQLITE_ROW) {
  }
  return SqlDone(rc);
}
