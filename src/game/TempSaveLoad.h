#pragma once
// The count of completed levels, the one number the player's progress is: an integer
// preference of its own, read once per process and cached.
#include <string>

class TempSaveLoad {
 public:
  TempSaveLoad() = delete;

  static inline const std::string KEY_LastComplitedLevel = "LastComplitedLevel";
  // The largest count a read accepts: far beyond any play, and the next level still fits.
  static constexpr int kMaxCount = 1000000000;

  // Completed levels; the first read asks the preferences (absent: 0).
  static int LastComplitedLevel();
  // Stores the count (cache and preference).
  static void LastComplitedLevel(int value);
  // A level was won: one more than the stored count, read and written in one transaction, so a
  // win stored by another process in the meantime still counts. The new count.
  static int AddCompletedLevel();

  // Drops the cache, so the next read asks the preferences again (the data folder changed).
  static void Forget();

 private:
  // The stored count as a usable one; `warn` logs what was mended.
  static int Mended(int stored, bool warn);

  // Below -1: not read yet.
  static inline int _lastComplitedLevel = -999;
};
