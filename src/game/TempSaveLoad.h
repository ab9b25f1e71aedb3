#pragma once
// The count of completed levels, the one number the player's progress is: an integer
// preference of its own, read once per World (once per run of the game) and cached there.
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

  // Drops this World's cache, so the next read asks the preferences again (another process
  // wrote the count).
  static void Forget();

 private:
  // The stored count as a usable one; `warn` logs what was mended.
  static int Mended(int stored, bool warn);
};
