#include "engine/ProjectSettings.h"

ProjectSettings& ProjectSettings::Current() {
  static ProjectSettings settings;
  return settings;
}

int ProjectSettings::NameToLayer(const std::string& name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames[i] == name) return i;
  return -1;
}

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
