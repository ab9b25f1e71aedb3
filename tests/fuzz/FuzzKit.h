#pragma once
// What every fuzz target shares: the game's component types registered and the log silent (once
// per process), and a World per input on a small project (tests/fuzz/scene_assets/) whose
// layers, tags and shared prefabs the inputs may name, so each input runs from the same state.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ComponentTable.h"
#include "app/Session.h"
#include "engine/Log.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"

namespace fuzzkit {

inline std::string AssetsDir() { return std::string(HOLEWAY_SOURCE_DIR) + "/tests/fuzz/scene_assets"; }

inline void Setup() {
  static const bool done = [] {
    Debug::SetQuiet(true);
    RegisterAllComponents();
    return true;
  }();
  (void)done;
}

// One input's World, running the fuzz project (read from its file once per process).
class ProjectWorld : public World {
 public:
  ProjectWorld() {
    static const ProjectSettings project = [] {
      ProjectSettings read;
      std::string error;
      if (!ProjectFile::Read(AssetsDir() + "/project.json", read, error)) std::fprintf(stderr, "%s\n", error.c_str());
      return read;
    }();
    ProjectSettings::Current() = project;
  }
};

// A refusal must be one line that starts with the file: anything else is a bug (abort, so the
// fuzzer keeps the input).
inline void RequireOneLine(const std::string& error, const std::string& source) {
  if (error.rfind(source + ": ", 0) != 0) std::abort();
  for (char c : error)
    if (static_cast<unsigned char>(c) < 0x20) std::abort();
}

// Shows why an input was refused when HOLEWAY_FUZZ_VERBOSE is set (to check that a seed reads).
inline void Refused(const std::string& error) {
  if (std::getenv("HOLEWAY_FUZZ_VERBOSE")) std::fprintf(stderr, "refused: %s\n", error.c_str());
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzzkit
