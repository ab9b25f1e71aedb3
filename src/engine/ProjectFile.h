#pragma once
// The project file, assets/project.json: the layer names, the layer pairs that do not collide,
// the tag names and the build list of scenes (docs/scene-format.md).
#include <string>

#include "engine/ProjectSettings.h"

class ProjectFile {
 public:
  // Reads `path` into `out`, whose assetsFolder becomes the file's folder; false with `error`
  // (one line naming the file and the entry) when the file is missing or malformed.
  static bool Read(const std::string& path, ProjectSettings& out, std::string& error);
  // Same for the file's text, as if read from `path`.
  static bool ReadText(const std::string& text, const std::string& path, ProjectSettings& out, std::string& error);
  // Reads `path` into the current World's settings; a bad file logs one error line and leaves the
  // settings in force untouched.
  static bool Load(const std::string& path);
};
