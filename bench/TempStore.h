#pragma once
// A preference store in a fresh folder under /tmp for the life of one benchmark, so a run never
// writes to the player's own file.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Preferences.h"

class TempStore {
 public:
  TempStore() {
    char pattern[] = "/tmp/holeway-bench-prefs-XXXXXX";
    _dir = mkdtemp(pattern);
    Preferences::SetDataDir(_dir);
  }
  ~TempStore() {
    Preferences::SetDataDir("");
    std::filesystem::remove_all(_dir);
  }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

 private:
  std::string _dir;
};
