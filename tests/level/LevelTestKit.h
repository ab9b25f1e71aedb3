#pragma once
// The layer table every level test runs with (set once: layer numbers are cached for the whole
// run, as in the game).
#include <gtest/gtest.h>

#include "engine/ProjectSettings.h"

namespace level_test {

enum Layer : int {
  kDefault = 0,
  kTransparentFX = 1,
  kIgnoreRaycast = 2,
  kWater = 4,
  kUI = 5,
  kPlayer = 8,
  kEnemy = 9,
  kGround = 10,
  kDestroyableDefault = 11,
  kTriggerZone = 12,
  kKill = 13,
  kBonus = 14,
  kGroundBorder = 15,
  kDetector = 17,  // "Trash" is left out on purpose: the table lacks it at first
};

inline void InstallLayerTable() {
  ProjectSettings& s = ProjectSettings::Current();
  s = ProjectSettings();
  const std::pair<int, const char*> names[] = {
      {kDefault, "Default"},   {kTransparentFX, "TransparentFX"}, {kIgnoreRaycast, "Ignore Raycast"},
      {kWater, "Water"},       {kUI, "UI"},                       {kPlayer, "Player"},
      {kEnemy, "Enemy"},       {kGround, "Ground"},               {kDestroyableDefault, "DestroyableDefault"},
      {kTriggerZone, "TriggerZone"}, {kKill, "Kill"},             {kBonus, "Bonus"},
      {kGroundBorder, "GroundBorder"}, {kDetector, "Detector"},
  };
  for (auto& [layer, name] : names) s.layerNames[static_cast<size_t>(layer)] = name;
}

class LayerTableEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallLayerTable(); }
};

}  // namespace level_test
