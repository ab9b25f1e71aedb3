#include "engine/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>
#include <algorithm>
#include <system_error>

#include "engine/Log.h"
#include "engine/PreferenceDatabase.h"
#include "engine/PreferenceSalvage.h"
#include "engine/SqlStatement.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "preferences.db";
constexpr const char* kLockFileName = "preferences.lock";

// One typed value per key: exactly one of the two value columns is set.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL)))";

struct Store {
  ~Store() {
    if (db) sqlite3_close(db);
    if (lockFd >= 0) close(lockFd);
  }
  sqlite3* db = nullptr;     // owned: the file's connection, or an in-memory one after an error
  bool opened = false;       // an open was attempted; db may still be null if even memory failed
  bool persistent = false;   // db is the file at `path`
  std::string path;          // the file in use; "" in memory
  std::optional<std::string> dirOverride;
  std::function<void()> written;  // Preferences::SetWrittenHook
  int lostWrites = 0;             // writes since the folder was set that did not reach the file
  int lockFd = -1;                // owned: the locked lock file of `lockedDir`, or -1
  std::string lockedDir;
};

Store& TheStore() {
  static Store store;
  return store;
}

// SQLite's reports can span lines (an integrity check lists every fault); a log entry is one.
std::string OneLine(std::string text) {
  for (char& ch : text)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return text;
}

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string DefaultDataDir() {
  if (const char* dir = std::getenv("HOLEWAY_DATA_DIR"); dir && *dir) return dir;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return (fs::path(xdg) / "holeway").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "holeway").string();
  return "";
}

std::string ResolvedDataDir() {
  const Store& s = TheStore();
  return s.dirOverride ? *s.dirOverride : DefaultDataDir();
}

enum class OpenResult { Ok, Damaged, ReadOnly, Unusable };

// Opens the file at `path`, checks it is an intact preference store and prepares it for
// durable writes. `db` is set on Ok and ReadOnly; `why` says what went wrong otherwise.
// Failures close with close_v2, which waits for a statement of this scope still open.
OpenResult OpenFile(const std::string& path, sqlite3*& db, std::string& why) {
  db = nullptr;
  sqlite3* conn = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
    sqlite3_close_v2(conn);
    return OpenResult::Unusable;
  }
  sqlite3_busy_timeout(conn, 5000);
  auto fail = [&](int code) {
    why = sqlite3_errstr(code);
    sqlite3_close_v2(conn);
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unusable;
  };

  // Reading the whole file once finds damage now rather than in the middle of the game. The
  // check of the one-value-per-key rule would load every value whole (a text of hundreds of
  // megabytes put there by hand among them); the pages are checked all the same.
  {
    SqlExec(conn, "PRAGMA ignore_check_constraints=ON");
    SqlStatement check(conn, "PRAGMA quick_check");
    rc = check.Step();
    if (rc == SQLITE_ROW && check.Text(0) != "ok") {
      why = "integrity check: " + OneLine(check.Text(0));
      sqlite3_close_v2(conn);
      return OpenResult::Damaged;
    }
    // A header SQLite cannot make sense of ("unsupported file format") is damage too.
    if (rc == SQLITE_ERROR) {
      why = sqlite3_errmsg(conn);
      sqlite3_close_v2(conn);
      return OpenResult::Damaged;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
  }
  SqlExec(conn, "PRAGMA ignore_check_constraints=OFF");
  if (sqlite3_db_readonly(conn, "main") == 1) {
    why = "the file is read-only";
    db = conn;
    return OpenResult::ReadOnly;
  }
  // A rollback journal synced at every commit: a commit is on disk before the call returns,
  // and an interrupted one is rolled back by the next open.
  if ((rc = SqlExec(conn, "PRAGMA journal_mode=DELETE")) != SQLITE_OK) return fail(rc);
  if ((rc = SqlExec(conn, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
  if ((rc = SqlExec(conn, kSchema)) != SQLITE_OK) return fail(rc);
  {
    // A table of the same name from something else is not ours to write into.
    SqlStatement shape(conn, "SELECT key, int_value, text_value FROM preferences LIMIT 0");
    rc = shape.Step();
    if (rc != SQLITE_DONE) {
      why = rc == SQLITE_ERROR ? "not a preference store: " + std::string(sqlite3_errmsg(conn)) : sqlite3_errstr(rc);
      sqlite3_close_v2(conn);
      return rc == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
  }
  db = conn;
  return OpenResult::Ok;
}

// Falls back to a store in memory, optionally starting from the contents of `copyFrom`.
void UseMemory(Store& s, sqlite3* copyFrom) {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    sqlite3_close(db);
    db = nullptr;
  }
  if (db && copyFrom)
    if (sqlite3_backup* backup = sqlite3_backup_init(db, "main", copyFrom, "main")) {
      sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
  if (db && SqlExec(db, kSchema) != SQLITE_OK) {
    sqlite3_close(db);
    db = nullptr;
  }
  s.db = db;
  s.persistent = false;
  s.path.clear();
}

// Renames a damaged file (and any journal beside it, which belongs to it) out of the way.
// Returns the new name, or nothing with `why` set.
std::optional<std::string> MoveAside(const std::string& path, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string target = path + ".corrupt-" + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  // A journal left beside a new file would be played back into it.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::string side = path + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, target + suffix, ec);
    if (ec) {
      why = "moved the file to " + target + " but not " + side + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

// A file beside `path` for the salvage to build; "" when none can be made there.
std::string SalvageTarget(const std::string& path) {
  std::string name = path + ".salvage-XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) return "";
  close(fd);
  return name;
}

// The file at `path` is damaged: what it still gives goes into a new file, then it is kept under
// another name and the new file takes its place.
void ReplaceDamaged(Store& s, const std::string& path, const std::string& damage) {
  std::string fresh = SalvageTarget(path);
  PreferenceSalvage::Carried carried;
  bool salvaged = !fresh.empty() && PreferenceSalvage::CopyReadable(path, fresh, kSchema, carried);
  std::error_code ec;
  std::string kept = salvaged && carried.preferences + carried.others > 0
                         ? "carried over " + std::to_string(carried.preferences) + " preferences and " +
                               std::to_string(carried.others) + " other rows it still held"
                         : "found nothing in it to carry over";
  std::string why;
  std::optional<std::string> moved = MoveAside(path, why);
  if (!moved) {
    sqlite3* copy = nullptr;
    if (salvaged && sqlite3_open_v2(fresh.c_str(), &copy, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(copy);
      copy = nullptr;
    }
    UseMemory(s, copy);
    if (copy) sqlite3_close(copy);
    if (!fresh.empty()) fs::remove(fresh, ec);
    Debug::LogError("Preferences: " + path + " is damaged (" + damage + ") and could not be moved aside (" + why +
                    "); " + kept + "; preferences are kept in memory for this run");
    return;
  }
  if (salvaged) {
    fs::rename(fresh, path, ec);
    if (ec) kept = "could not put what it still held in its place (" + ec.message() + ")";
  }
  if (!fresh.empty()) fs::remove(fresh, ec);
  sqlite3* db = nullptr;
  if (OpenFile(path, db, why) != OpenResult::Ok) {
    if (db) sqlite3_close(db);
    Debug::LogError("Preferences: " + path + " is damaged (" + damage + "); moved it to " + *moved +
                    " but cannot create a new one (" + why + "); preferences are kept in memory for this run");
    UseMemory(s, nullptr);
    return;
  }
  Debug::LogError("Preferences: " + path + " is damaged (" + damage + "); moved it to " + *moved + ", " + kept +
                  ", and went on with new preferences");
  s.db = db;
  s.persistent = true;
  s.path = path;
}

void Open(Store& s) {
  s.opened = true;
  std::string dir = ResolvedDataDir();
  if (dir.empty()) {
    Debug::LogError("Preferences: no data folder (HOME is not set); preferences are kept in memory for this run");
    UseMemory(s, nullptr);
    return;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    Debug::LogError("Preferences: cannot create the data folder " + dir + " (" + ec.message() +
                    "); preferences are kept in memory for this run");
    UseMemory(s, nullptr);
    return;
  }
  std::string path = (fs::path(dir) / kFileName).string();
  sqlite3* db = nullptr;
  std::string why;
  switch (OpenFile(path, db, why)) {
    case OpenResult::Ok:
      s.db = db;
      s.persistent = true;
      s.path = path;
      return;
    case OpenResult::Damaged:
      ReplaceDamaged(s, path, why);
      return;
    case OpenResult::ReadOnly:
      Debug::LogError("Preferences: " + path + " is read-only; changes are kept in memory for this run");
      UseMemory(s, db);
      sqlite3_close(db);
      return;
    case OpenResult::Unusable:
      Debug::LogError("Preferences: cannot open " + path + " (" + why + "); preferences are kept in memory for this run");
      UseMemory(s, nullptr);
      return;
  }
}

void CloseStore(Store& s) {
  if (s.db) sqlite3_close(s.db);
  s.db = nullptr;
  s.opened = false;
  s.persistent = false;
  s.path.clear();
}

// Runs `op` (an SQLite result code: SQLITE_OK on success) on the open store. A file found
// damaged while in use is set aside and replaced, and `op` runs once more; any other failure
// is one log line, and the caller gets its default.
bool RunOnStore(const std::string& subject, const std::string& action, const std::function<int(sqlite3*)>& op) {
  Store& s = TheStore();
  if (!s.opened) Open(s);
  if (!s.db) return false;
  int changesBefore = sqlite3_total_changes(s.db);
  int rc = op(s.db);
  if (IsDamage(rc) && s.persistent) {
    std::string path = s.path;
    sqlite3_close(s.db);
    s.db = nullptr;
    ReplaceDamaged(s, path, sqlite3_errstr(rc));
    if (!s.db) return false;
    changesBefore = sqlite3_total_changes(s.db);
    rc = op(s.db);
  }
  if (rc != SQLITE_OK)
    Debug::LogError(subject + ": could not " + action + " in " + (s.persistent ? s.path : std::string("memory")) + ": " +
                    sqlite3_errstr(rc));
  else if (s.persistent && s.written && sqlite3_total_changes(s.db) != changesBefore)
    s.written();
  return rc == SQLITE_OK;
}

void Run(const char* verb, const std::string& key, const std::function<int(sqlite3*)>& op) {
  RunOnStore("Preferences", std::string(verb) + " '" + key + "'", op);
}

// A change of the store: one that failed, or that only reached the store in memory, is lost.
bool RunWrite(const char* verb, const std::string& key, const std::function<int(sqlite3*)>& op) {
  bool ok = RunOnStore("Preferences", std::string(verb) + " '" + key + "'", op);
  Store& s = TheStore();
  if (!ok || !s.persistent) ++s.lostWrites;
  return ok;
}

// Replaces the key's value; a single statement is a single transaction.
void Write(const std::string& key, const std::function<void(SqlStatement&)>& bindValue) {
  RunWrite("write", key, [&](sqlite3* db) {
    SqlStatement st(db, "INSERT OR REPLACE INTO preferences (key, int_value, text_value) VALUES (?1, ?2, ?3)");
    st.Bind(1, key);
    bindValue(st);
    return SqlDone(st.Step());
  });
}

// The rowid of the string under `key`, found without loading it (typeof reads only the
// column's type); 0 when the key is absent or holds an integer.
int FindStringRow(sqlite3* db, const std::string& key, int64_t& rowid) {
  rowid = 0;
  SqlStatement st(db, "SELECT rowid FROM preferences WHERE key = ?1 AND typeof(text_value) IN ('text', 'blob')");
  int rc = st.Bind(1, key).Step();
  if (rc == SQLITE_ROW) rowid = st.Int(0);
  return rc == SQLITE_ROW ? SQLITE_OK : SqlDone(rc);
}

// Copies the string of row `from` into row `to` (which holds as many bytes) a piece at a time.
int CopyStringPieces(sqlite3* db, int64_t from, int64_t to) {
  sqlite3_blob* source = nullptr;
  sqlite3_blob* target = nullptr;
  int rc = sqlite3_blob_open(db, "main", "preferences", "text_value", from, 0, &source);
  if (rc == SQLITE_OK) rc = sqlite3_blob_open(db, "main", "preferences", "text_value", to, 1, &target);
  if (rc == SQLITE_OK) {
    std::vector<char> piece(1 << 20);
    int size = sqlite3_blob_bytes(source);
    for (int at = 0; at < size && rc == SQLITE_OK; at += static_cast<int>(piece.size())) {
      int n = std::min(size - at, static_cast<int>(piece.size()));
      rc = sqlite3_blob_read(source, piece.data(), n, at);
      if (rc == SQLITE_OK) rc = sqlite3_blob_write(target, piece.data(), n, at);
    }
  }
  sqlite3_blob_close(source);
  int closed = sqlite3_blob_close(target);
  return rc == SQLITE_OK ? closed : rc;
}
}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) {
  int result = defaultValue;
  Run("read", key, [&](sqlite3* db) {
    result = defaultValue;
    SqlStatement st(db, "SELECT int_value FROM preferences WHERE key = ?1 AND int_value IS NOT NULL");
    int rc = st.Bind(1, key).Step();
    if (rc != SQLITE_ROW) return SqlDone(rc);
    int64_t v = st.Int(0);
    if (v >= INT_MIN && v <= INT_MAX) result = static_cast<int>(v);
    return SQLITE_OK;
  });
  return result;
}

void Preferences::SetInt(const std::string& key, int value) {
  // The NULL text column comes from the unbound third parameter.
  Write(key, [&](SqlStatement& st) { st.Bind(2, static_cast<int64_t>(value)); });
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  std::string result = defaultValue;
  Run("read", key, [&](sqlite3* db) {
    result = defaultValue;
    SqlStatement st(db, "SELECT text_value FROM preferences WHERE key = ?1 AND text_value IS NOT NULL");
    int rc = st.Bind(1, key).Step();
    if (rc != SQLITE_ROW) return SqlDone(rc);
    result = st.Text(0);
    return SQLITE_OK;
  });
  return result;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  Write(key, [&](SqlStatement& st) { st.Bind(3, value); });
}

bool Preferences::HasKey(const std::string& key) {
  bool found = false;
  Run("read", key, [&](sqlite3* db) {
    SqlStatement st(db, "SELECT 1 FROM preferences WHERE key = ?1");
    int rc = st.Bind(1, key).Step();
    found = rc == SQLITE_ROW;
    return found ? SQLITE_OK : SqlDone(rc);
  });
  return found;
}

void Preferences::DeleteKey(const std::string& key) {
  RunWrite("delete", key, [&](sqlite3* db) {
    SqlStatement st(db, "DELETE FROM preferences WHERE key = ?1");
    return SqlDone(st.Bind(1, key).Step());
  });
}

void Preferences::DeleteAll() {
  RunWrite("delete", "*", [](sqlite3* db) { return SqlExec(db, "DELETE FROM preferences"); });
}

std::optional<int> Preferences::UpdateInt(const std::string& key, int defaultValue, const std::function<int(int)>& change) {
  std::optional<int> result;
  RunWrite("update", key, [&](sqlite3* db) {
    result.reset();
    SqlTransaction tx(db);
    if (tx.began() != SQLITE_OK) return tx.began();
    int current = defaultValue;
    {
      SqlStatement read(db, "SELECT int_value FROM preferences WHERE key = ?1 AND int_value IS NOT NULL");
      int rc = read.Bind(1, key).Step();
      if (rc == SQLITE_ROW && read.Int(0) >= INT_MIN && read.Int(0) <= INT_MAX) current = static_cast<int>(read.Int(0));
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    }
    int next = change(current);
    SqlStatement write(db, "INSERT OR REPLACE INTO preferences (key, int_value, text_value) VALUES (?1, ?2, NULL)");
    if (int rc = SqlDone(write.Bind(1, key).Bind(2, static_cast<int64_t>(next)).Step()); rc != SQLITE_OK) return rc;
    int rc = tx.Commit();
    if (rc == SQLITE_OK) result = next;
    return rc;
  });
  return result;
}

std::optional<size_t> Preferences::StringSize(const std::string& key) {
  std::optional<size_t> size;
  Run("read", key, [&](sqlite3* db) {
    size.reset();
    int64_t rowid = 0;
    if (int rc = FindStringRow(db, key, rowid); rc != SQLITE_OK || rowid == 0) return rc;
    sqlite3_blob* blob = nullptr;
    int rc = sqlite3_blob_open(db, "main", "preferences", "text_value", rowid, 0, &blob);
    if (rc == SQLITE_OK) size = static_cast<size_t>(sqlite3_blob_bytes(blob));
    sqlite3_blob_close(blob);
    return rc;
  });
  return size;
}

bool Preferences::MoveKey(const std::string& from, const std::string& to) {
  bool moved = false;
  RunWrite("move", from, [&](sqlite3* db) {
    moved = false;
    SqlTransaction tx(db);
    if (tx.began() != SQLITE_OK) return tx.began();
    int64_t source = 0;
    if (int rc = FindStringRow(db, from, source); rc != SQLITE_OK || source == 0) {
      if (rc != SQLITE_OK || from == to) return rc;
      // An integer: small, moved in one statement.
      SqlStatement st(db, "UPDATE OR REPLACE preferences SET key = ?2 WHERE key = ?1");
      if ((rc = SqlDone(st.Bind(1, from).Bind(2, to).Step())) != SQLITE_OK) return rc;
      moved = sqlite3_changes(db) > 0;
      return moved ? tx.Commit() : SQLITE_OK;
    }
    if (from == to) return moved = true, SQLITE_OK;
    // A string may be far longer than anything should hold in memory: the new row is made at its
    // size, then filled a piece at a time.
    int64_t size = 0;
    {
      sqlite3_blob* blob = nullptr;
      int rc = sqlite3_blob_open(db, "main", "preferences", "text_value", source, 0, &blob);
      if (rc == SQLITE_OK) size = sqlite3_blob_bytes(blob);
      sqlite3_blob_close(blob);
      if (rc != SQLITE_OK) return rc;
    }
    SqlStatement make(db, "INSERT OR REPLACE INTO preferences (key, int_value, text_value) VALUES (?1, NULL, zeroblob(?2))");
    if (int rc = SqlDone(make.Bind(1, to).Bind(2, size).Step()); rc != SQLITE_OK) return rc;
    if (int rc = CopyStringPieces(db, source, sqlite3_last_insert_rowid(db)); rc != SQLITE_OK) return rc;
    SqlStatement drop(db, "DELETE FROM preferences WHERE rowid = ?1");
    if (int rc = SqlDone(drop.Bind(1, source).Step()); rc != SQLITE_OK) return rc;
    int rc = tx.Commit();
    moved = rc == SQLITE_OK;
    return rc;
  });
  return moved;
}

int Preferences::LostWrites() { return TheStore().lostWrites; }

Preferences::FolderLock Preferences::LockDataFolder(std::string& why) {
  Store& s = TheStore();
  std::string dir = ResolvedDataDir();
  if (dir.empty()) return why = "no data folder (HOME is not set)", FolderLock::Unusable;
  if (s.lockFd >= 0 && s.lockedDir == dir) return FolderLock::Taken;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec))
    return why = "cannot create the data folder " + dir + " (" + (ec ? ec.message() : "it is not a folder") + ")",
           FolderLock::Unusable;
  std::string path = (fs::path(dir) / kLockFileName).string();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return why = "cannot open " + path + " (" + std::strerror(errno) + ")", FolderLock::Unusable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    close(fd);
    if (error == EWOULDBLOCK)
      return why = "another game is using the data folder " + dir + " (it holds " + path + ")", FolderLock::HeldByAnother;
    return why = "cannot lock " + path + " (" + std::strerror(error) + ")", FolderLock::Unusable;
  }
  if (s.lockFd >= 0) close(s.lockFd);
  s.lockFd = fd;
  s.lockedDir = dir;
  return FolderLock::Taken;
}

void Preferences::Save() {}

void Preferences::SetDataDir(const std::string& dir) {
  Store& s = TheStore();
  CloseStore(s);
  if (dir.empty())
    s.dirOverride.reset();
  else
    s.dirOverride = dir;
  s.lostWrites = 0;
  if (s.lockFd >= 0 && s.lockedDir != ResolvedDataDir()) {
    close(s.lockFd);
    s.lockFd = -1;
    s.lockedDir.clear();
  }
}

std::string Preferences::DataDir() { return ResolvedDataDir(); }

std::string Preferences::FilePath() {
  std::string dir = ResolvedDataDir();
  return dir.empty() ? std::string() : (fs::path(dir) / kFileName).string();
}

bool Preferences::IsPersistent() {
  Store& s = TheStore();
  if (!s.opened) Open(s);
  return s.persistent;
}

void Preferences::Close() { CloseStore(TheStore()); }

void Preferences::SetWrittenHook(std::function<void()> hook) { TheStore().written = std::move(hook); }

void Preferences::FolderWritten() {
  if (TheStore().written) TheStore().written();
}

bool PreferenceDatabase::Run(const std::string& subject, const std::string& action,
                             const std::function<int(sqlite3*)>& op) {
  return RunOnStore(subject, action, op);
}

std::string PreferenceDatabase::Where() {
  Store& s = TheStore();
  if (!s.opened) Open(s);
  return s.persistent ? s.path : std::string("memory");
}
