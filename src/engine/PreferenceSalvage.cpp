#include "engine/PreferenceSalvage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/SqlStatement.h"

namespace fs = std::filesystem;

namespace {

// No value the game stores is near this; a larger one (put there by hand) stays in the old file.
constexpr int kMaxValueBytes = 16 << 20;
// Seeks spent looking past damaged stretches of one table, so a file damaged throughout ends.
constexpr int kMaxProbesPerTable = 4096;
constexpr size_t kHeaderBytes = 100;

std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

uint32_t ReadBigEndian(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

void WriteBigEndian(unsigned char* p, int bytes, uint32_t v) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<unsigned char>(v & 0xff);
}

bool IsPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// Copies the file at `from` to `to`, byte for byte.
bool CopyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

// Sets the header fields of the copy that only ever hold one of a few values to ones SQLite
// accepts, the page size to `pageSize` and the page count to what the file holds. The fields
// only the integrity check looks at (the freelist, the largest root) are left as found.
bool MendHeader(const std::string& path, uint32_t pageSize) {
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  std::array<unsigned char, kHeaderBytes> h{};
  bool ok = pread(fd, h.data(), h.size(), 0) == static_cast<ssize_t>(h.size());
  off_t size = ok ? lseek(fd, 0, SEEK_END) : 0;
  if (ok) {
    std::memcpy(h.data(), "SQLite format 3", 16);  // with its closing zero byte
    WriteBigEndian(&h[16], 2, pageSize == 65536 ? 1 : pageSize);
    for (int at : {18, 19})
      if (h[at] != 1 && h[at] != 2) h[at] = 1;
    h[21] = 64, h[22] = 32, h[23] = 32;
    if (uint32_t format = ReadBigEndian(&h[44], 4); format < 1 || format > 4) WriteBigEndian(&h[44], 4, 4);
    if (uint32_t encoding = ReadBigEndian(&h[56], 4); encoding < 1 || encoding > 3) WriteBigEndian(&h[56], 4, 1);
    // The page count is believed only while this matches the change counter.
    WriteBigEndian(&h[28], 4, static_cast<uint32_t>(size / pageSize));
    std::memcpy(&h[92], &h[24], 4);
    ok = pwrite(fd, h.data(), h.size(), 0) == static_cast<ssize_t>(h.size());
  }
  close(fd);
  return ok;
}

// Opens `path` for reading and lists its tables; nothing when not even that works.
sqlite3* OpenForReading(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  SqlStatement st(db, "SELECT name, sql FROM sqlite_schema");
  int rc;
  while ((rc = st.Step()) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

// The copy at `copy`, mended until SQLite reads its table list: the page size the header states
// when it is one, then the sizes SQLite uses.
sqlite3* OpenMendedCopy(const std::string& damaged, const std::string& copy) {
  std::array<unsigned char, kHeaderBytes> h{};
  {
    FILE* f = std::fopen(damaged.c_str(), "rb");
    if (!f) return nullptr;
    bool whole = std::fread(h.data(), 1, h.size(), f) == h.size();
    std::fclose(f);
    if (!whole) return nullptr;
  }
  uint32_t stated = ReadBigEndian(&h[16], 2);
  if (stated == 1) stated = 65536;
  std::vector<uint32_t> sizes;
  if (IsPageSize(stated)) sizes.push_back(stated);
  for (uint32_t size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u})
    if (size != stated) sizes.push_back(size);
  for (uint32_t size : sizes) {
    if (!CopyFile(damaged, copy) || !MendHeader(copy, size)) return nullptr;
    if (sqlite3* db = OpenForReading(copy)) return db;
  }
  return nullptr;
}

// Copies one table's rows, reading past the stretches a damaged page hides.
class RowCopier {
 public:
  RowCopier(sqlite3* from, sqlite3* to, const std::string& table, const std::string& columns)
      : _from(from),
        _select("SELECT rowid, " + columns + " FROM " + Quoted(table) + " WHERE rowid >= ?1 ORDER BY rowid"),
        _probe("SELECT rowid FROM " + Quoted(table) + " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1"),
        _insertPrefix("INSERT OR IGNORE INTO " + Quoted(table) + (columns == "*" ? "" : " (" + columns + ")")),
        _to(to) {}

  // The rows copied.
  long Run() {
    std::optional<int64_t> next = INT64_MIN;
    while (next) {
      SqlStatement st(_from, _select.c_str());
      st.Bind(1, *next);
      int rc;
      while ((rc = st.Step()) == SQLITE_ROW) {
        Insert(st);
        int64_t rowid = st.Int(0);
        if (rowid == INT64_MAX) return _copied;
        *next = rowid + 1;
      }
      if (rc == SQLITE_DONE) break;
      next = PastTheTrouble(*next);
    }
    return _copied;
  }

 private:
  enum class Probe { Row, End, Damaged };

  Probe At(int64_t from, int64_t& rowid) {
    if (++_probes > kMaxProbesPerTable) return Probe::End;
    SqlStatement st(_from, _probe.c_str());
    int rc = st.Bind(1, from).Step();
    if (rc == SQLITE_ROW) return rowid = st.Int(0), Probe::Row;
    return rc == SQLITE_DONE ? Probe::End : Probe::Damaged;
  }

  // Where to read on after a failure at or after `from`: past one row whose value could not be
  // had, or past a damaged stretch (found by doubling the jump, then halving back to its end).
  std::optional<int64_t> PastTheTrouble(int64_t from) {
    int64_t rowid = 0;
    switch (At(from, rowid)) {
      case Probe::Row: return rowid == INT64_MAX ? std::nullopt : std::optional<int64_t>(rowid + 1);
      case Probe::End: return std::nullopt;
      case Probe::Damaged: break;
    }
    // Offsets from `from`, in unsigned arithmetic so no jump runs past the largest rowid.
    const uint64_t room = static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(from);
    auto plus = [from](uint64_t offset) { return static_cast<int64_t>(static_cast<uint64_t>(from) + offset); };
    uint64_t bad = 0, good = 1;
    for (;; bad = good, good *= 2) {
      if (good > room) return std::nullopt;
      Probe p = At(plus(good), rowid);
      if (_probes > kMaxProbesPerTable) return std::nullopt;
      if (p != Probe::Damaged) break;
    }
    while (good - bad > 1) {
      uint64_t mid = bad + (good - bad) / 2;
      Probe p = At(plus(mid), rowid);
      if (_probes > kMaxProbesPerTable) return std::nullopt;
      (p == Probe::Damaged ? bad : good) = mid;
    }
    return plus(good);
  }

  void Insert(const SqlStatement& row) {
    int values = row.ColumnCount() - 1;
    if (_insertSql.empty()) {
      _insertSql = _insertPrefix + " VALUES (";
      for (int i = 1; i <= values; ++i) _insertSql += (i > 1 ? ", ?" : "?") + std::to_string(i);
      _insertSql += ")";
    }
    SqlStatement insert(_to, _insertSql.c_str());
    for (int i = 1; i <= values; ++i) insert.Bind(i, row.Value(i));
    if (insert.Step() == SQLITE_DONE && sqlite3_changes(_to) > 0) ++_copied;
  }

  sqlite3* _from;
  std::string _select, _probe, _insertPrefix, _insertSql;
  sqlite3* _to;
  long _copied = 0;
  int _probes = 0;
};

struct TableEntry {
  std::string name, sql;
};

std::vector<TableEntry> Entries(sqlite3* db, const char* type) {
  std::vector<TableEntry> out;
  SqlStatement st(db, "SELECT name, sql FROM sqlite_schema WHERE type = ?1 AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
  st.Bind(1, std::string(type));
  while (st.Step() == SQLITE_ROW) out.push_back({st.Text(0), st.Text(1)});
  return out;
}

// Carries the outbox's id counter over, so no id is handed out twice.
void CopySequences(sqlite3* from, sqlite3* to) {
  SqlStatement st(from, "SELECT name, seq FROM sqlite_sequence");
  while (st.Step() == SQLITE_ROW) {
    SqlStatement raise(to, "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
    raise.Bind(1, st.Text(0)).Bind(2, st.Int(1)).Step();
    SqlStatement add(to, "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                         "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)");
    add.Bind(1, st.Text(0)).Bind(2, st.Int(1)).Step();
  }
}

bool Fill(sqlite3* from, sqlite3* to, const char* schema, PreferenceSalvage::Carried& carried) {
  if (SqlExec(to, "PRAGMA journal_mode=DELETE") != SQLITE_OK || SqlExec(to, "PRAGMA synchronous=FULL") != SQLITE_OK)
    return false;
  SqlTransaction tx(to);
  if (tx.began() != SQLITE_OK || SqlExec(to, schema) != SQLITE_OK) return false;
  SqlLengthLimit limit(from, kMaxValueBytes);
  for (const TableEntry& table : Entries(from, "table")) {
    if (table.name == "preferences") {
      carried.preferences += RowCopier(from, to, table.name, "key, int_value, text_value").Run();
      continue;
    }
    // A table whose definition no longer reads is left in the old file.
    if (SqlExec(to, table.sql.c_str()) != SQLITE_OK) continue;
    carried.others += RowCopier(from, to, table.name, "*").Run();
  }
  for (const TableEntry& index : Entries(from, "index")) SqlExec(to, index.sql.c_str());
  CopySequences(from, to);
  return tx.Commit() == SQLITE_OK;
}

}  // namespace

bool PreferenceSalvage::CopyReadable(const std::string& damaged, const std::string& target, const char* schema,
                                     Carried& carried) {
  carried = {};
  std::string copy = target + ".read";
  std::error_code ec;
  bool made = false;
  if (sqlite3* from = OpenMendedCopy(damaged, copy)) {
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK)
      made = Fill(from, to, schema, carried);
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
  }
  fs::remove(copy, ec);
  if (!made) {
    fs::remove(target, ec);
    fs::remove(target + "-journal", ec);
    carried = {};
  }
  return made;
}
