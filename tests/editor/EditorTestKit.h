#pragma once
// The editor tests' fixture: the shipped palette, and a document that starts from it.
#include <gtest/gtest.h>

#include <string>

#include "editor/EditorPalette.h"
#include "editor/LevelDocument.h"

namespace editor_test {

inline const std::string kPalettePath = std::string(HOLEWAY_SOURCE_DIR) + "/assets/editor/palette.json";

// The palette every test reads (once; it is only read from).
inline const EditorPalette& Palette() {
  static EditorPalette palette = [] {
    EditorPalette p;
    std::string error;
    EXPECT_TRUE(p.Load(kPalettePath, error)) << error;
    return p;
  }();
  return palette;
}

// A small level a player could win: a ledge, the squad on it, a floor below and the helicopter.
inline void BuildSmallLevel(LevelDocument& doc) {
  std::string why;
  auto ledge = doc.Place("block", 0, -1, why);
  ASSERT_TRUE(ledge) << why;
  ASSERT_TRUE(doc.Resize(*ledge, 12, 2, why)) << why;
  auto floor = doc.Place("block", 6, -7, why);
  ASSERT_TRUE(floor) << why;
  ASSERT_TRUE(doc.Resize(*floor, 24, 4, why)) << why;
  ASSERT_TRUE(doc.Place("squad", -2, 0, why)) << why;
  ASSERT_TRUE(doc.Place("helicopter", 14, -5, why)) << why;
}

}  // namespace editor_test

#include <filesystem>

#include "app/ComponentTable.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"

namespace editor_test {

// A World on the shipped project (its layers, tags and prefabs), every component type known,
// and a data folder of its own, removed at the end.
class GameWorld : public World {
 public:
  GameWorld() {
    RegisterAllComponents();
    static const ProjectSettings project = [] {
      ProjectSettings read;
      std::string error;
      EXPECT_TRUE(ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", read, error)) << error;
      return read;
    }();
    ProjectSettings::Current() = project;
    std::string tmpl = (std::filesystem::temp_directory_path() / "holeway-editor-XXXXXX").string();
    dataDir = mkdtemp(tmpl.data());
    Preferences::SetDataDir(dataDir);
  }
  ~GameWorld() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  std::string dataDir;
};

}  // namespace editor_test
