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
  // Binds a value read from another statement (of any type) as it is.
  SqlStatement& Bind(int index, const sqlite3_value* value) {
    if (_rc == SQLITE_OK) _rc = sqlite3_bind_value(_stmt, index, value);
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
  // The column's value as SQLite holds it; valid until the next Step.
  sqlite3_value* Value(int column) const { return sqlite3_column_value(_stmt, column); }
  int ColumnCount() const { return sqlite3_column_count(_stmt); }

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

// A write transaction (BEGIN IMMEDIATE, so a read inside it cannot be overtaken by another
// writer), rolled back unless it was committed.
class SqlTransaction {
 public:
  explicit SqlTransaction(sqlite3* db) : _db(db) { _rc = SqlExec(db, "BEGIN IMMEDIATE"); }
  ~SqlTransaction() {
    if (_rc == SQLITE_OK && !_committed) SqlExec(_db, "ROLLBACK");
  }
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  int began() const { return _rc; }
  int Commit() {
    int rc = SqlExec(_db, "COMMIT");
    _committed = rc == SQLITE_OK;
    return rc;
  }

 private:
  sqlite3* _db;
  int _rc;
  bool _committed = false;
};

// Holds the connection's longest string or blob to `bytes` while it lives, so an oversize
// stored value stops with SQLITE_TOOBIG instead of being loaded.
class SqlLengthLimit {
 public:
  SqlLengthLimit(sqlite3* db, int bytes) : _db(db), _old(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, bytes)) {}
  ~SqlLengthLimit() { sqlite3_limit(_db, SQLITE_LIMIT_LENGTH, _old); }
  SqlLengthLimit(const SqlLengthLimit&) = delete;
  SqlLengthLimit& operator=(const SqlLengthLimit&) = delete;

 private:
  sqlite3* _db;
  int _old;
};
