#pragma once
// The preference file's SQLite connection, shared with the engine's other tables in the same
// file (the analytics outbox), so they get its data folder, its durable writes and its handling
// of a damaged or unusable file. Engine code only.
#include <functional>
#include <string>

struct sqlite3;

namespace PreferenceDatabase {
// Runs `op` (an SQLite result code, SQLITE_OK on success) on the open store, opening it first.
// A file found damaged is set aside and replaced and `op` runs once more; any other failure is
// one log line "<subject>: could not <action> in <file>: <reason>". True when `op` succeeded.
bool Run(const std::string& subject, const std::string& action, const std::function<int(sqlite3*)>& op);
// The file in use, or "memory" when the store could not use one; for log lines.
std::string Where();
}  // namespace PreferenceDatabase
