#pragma once
// Project-wide data shared by every scene: the 32 physics-layer names, which layers collide with
// which, the tag names, and the ordered build list of scene files. Read from assets/project.json.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ProjectSettings {
  static constexpr int kLayerCount = 32;
  std::array<std::string, kLayerCount> layerNames{};  // "" for an unnamed layer
  // Bit j of collisionMatrix[i] set: layer i collides with layer j (kept symmetric).
  std::array<uint32_t, kLayerCount> collisionMatrix{};
  std::vector<std::string> tags;
  // Build list: scene names in order; the file of scene `name` is sceneFiles[i].
  std::vector<std::string> sceneNames;
  std::vector<std::string> sceneFiles;  // relative to the assets folder
  // The folder holding project.json; scene files and assets/prefabs/ are found under it.
  std::string assetsFolder = "assets";

  ProjectSettings() {
    collisionMatrix.fill(0xFFFFFFFFu);
    layerNames[0] = "Default";
  }

  // The settings in force in the current World (defaults until a project file is loaded into
  // it): each World runs one project, so a new World starts from the defaults.
  static ProjectSettings& Current();
  // Layer number of `name`, or -1.
  int NameToLayer(const std::string& name) const;
  void SetCollision(int a, int b, bool collide);
  // "Untagged" is always a tag; the others come from the project file.
  bool HasTag(const std::string& tag) const;
  // Position of scene `name` in the build list, or -1.
  int SceneIndex(const std::string& name) const;
  // `relative` (a path inside the assets folder) as a path to open.
  std::string AssetPath(const std::string& relative) const;
  bool Collides(int a, int b) const { return (collisionMatrix[a] >> b) & 1u; }
};
