#pragma once
// The player's key-value preferences: integers and strings, one typed value per key, kept in an
// SQLite file under the user's data folder. Every write is its own synced transaction, so a
// process killed at any moment leaves the old or the new value and an intact file.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class Preferences {
 public:
  Preferences() = delete;

  // The integer stored under `key`, or `defaultValue` when the key is absent or holds a string.
  static int GetInt(const std::string& key, int defaultValue = 0);
  // Stores an integer under `key`, replacing whatever value (of either type) it had.
  static void SetInt(const std::string& key, int value);
  // The string stored under `key`, or `defaultValue` when the key is absent or holds an integer.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  // Stores a string under `key`, replacing whatever value (of either type) it had.
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  // The size in bytes of the string under `key`, found without reading it; nothing when the key
  // is absent or holds an integer.
  static std::optional<size_t> StringSize(const std::string& key);
  // Moves the value of `from` to `to` (replacing what `to` held), a long string a piece at a time
  // so it is never held whole. False when `from` is absent or the store failed.
  static bool MoveKey(const std::string& from, const std::string& to);
  // Reads the integer under `key` (absent: `defaultValue`), stores change(it) and returns that,
  // in one transaction: no other process's write can fall between the read and the write.
  // Nothing when the store failed.
  static std::optional<int> UpdateInt(const std::string& key, int defaultValue, const std::function<int(int)>& change);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every write is already durable when it returns; kept for callers that flush explicitly.
  static void Save();

  // Sets the folder of the preference file (the --data-dir option); "" goes back to the
  // default: $HOLEWAY_DATA_DIR, else $XDG_DATA_HOME/holeway, else $HOME/.local/share/holeway.
  // Closes the store if it was open; the next call opens the file in the new folder.
  static void SetDataDir(const std::string& dir);
  // The folder the store uses (or would use when opened now); "" when none can be found.
  static std::string DataDir();
  // The preference file in DataDir().
  static std::string FilePath();
  // Whether values reach the file; false once an error left the store working in memory.
  static bool IsPersistent();
  // Writes since the data folder was set that did not reach the file: they failed, or went only
  // to the store in memory.
  static int LostWrites();

  enum class FolderLock { Taken, HeldByAnother, Unusable };
  // Takes the data folder for this process: an exclusive lock on its "preferences.lock" (the
  // folder is made when missing), held until the process ends or the folder changes, so two
  // games never write over each other's progress. `why` is one line when it is not Taken.
  static FolderLock LockDataFolder(std::string& why);
  // Closes the file; the next call opens it again. Call before fork(): a child must not share
  // the parent's connection.
  static void Close();
  // Called after each statement that changed the file (the outbox's too), so the browser can
  // copy the folder to its lasting storage; none by default, and never for a store in memory.
  static void SetWrittenHook(std::function<void()> hook);
  // Tells the hook that files of the data folder beside the store changed (a saved level).
  static void FolderWritten();
};
