/*
 * Looks up layers, tags and scenes by scanning their lists from the front, so a duplicate name
 * resolves to its first entry, and edits the collision matrix.
 */
#include "engine/ProjectSettings.h"

#include <algorithm>

#include "engine/World.h"

ProjectSettings& ProjectSettings::Current() { return WorldContext<ProjectSettings>(); }

int ProjectSettings::NameToLayer(const std::string& name) const {
  // Unnamed layers hold "", so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames[i] == name) return i;
  return -1;
}

// Both layers must be 0 to 31. Turning off 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
void ProjectSettings::SetCollision(int a, int b, bool collide) {
  uint32_t bitA = 1u << a, bitB = 1u << b;
  if (collide) {
    collisionMatrix[a] |= bitB;
    collisionMatrix[b] |= bitA;
  } else {
    collisionMatrix[a] &= ~bitB;
    collisionMatrix[b] &= ~bitA;
  }
}

bool ProjectSettings::HasTag(const std::string& tag) const {
  return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int ProjectSettings::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < sceneNames.size(); ++i)
    if (sceneNames[i] == name) return static_cast<int>(i);
  return -1;
}

std::string ProjectSettings::AssetPath(const std::string& relative) const {
  if (assetsFolder.empty()) return relative;
  return assetsFolder.back() == '/' ? assetsFolder + relative : assetsFolder + "/" + relative;
}
