// Layer numbers looked up by name and cached, except for names the table lacks; the mask test.
#include "LevelTestKit.h"
#include "core/LayersAndTagsUtility.h"

using namespace level_test;

#include "engine/World.h"

namespace {
using L = LayersAndTagsUtility;

class LayersAndTagsUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallLayerTable(); }
  World world;
};

TEST_F(LayersAndTagsUtilityTest, PropertiesGiveTheNumbersOfTheirNames) {
  const std::pair<int (*)(), int> cases[] = {
      {&L::Default, kDefault},         {&L::TransparentFX, kTransparentFX},
      {&L::IgnoreRaycast, kIgnoreRaycast}, {&L::Water, kWater},
      {&L::UI, kUI},                   {&L::Player, kPlayer},
      {&L::Enemy, kEnemy},             {&L::Ground, kGround},
      {&L::DestroyableDefault, kDestroyableDefault}, {&L::TriggerZone, kTriggerZone},
      {&L::Kill, kKill},               {&L::Bonus, kBonus},
      {&L::GroundBorder, kGroundBorder}, {&L::Detector, kDetector},
  };
  for (auto& [property, expected] : cases) EXPECT_EQ(property(), expected);
}

TEST_F(LayersAndTagsUtilityTest, FoundNumbersAreCachedMissingNamesAreAskedAgain) {
  ProjectSettings& table = ProjectSettings::Current();
  // Found once, the number stays even when the table changes afterwards.
  EXPECT_EQ(L::Kill(), kKill);
  table.layerNames[kKill] = "";
  table.layerNames[20] = "Kill";
  EXPECT_EQ(L::Kill(), kKill);
  table.layerNames[20] = "";
  table.layerNames[kKill] = "Kill";

  // Missing: -1 on every read, and each read asks again, so a later entry is found.
  EXPECT_EQ(L::Trash(), -1);
  EXPECT_EQ(L::Trash(), -1);
  table.layerNames[21] = "Trash";
  EXPECT_EQ(L::Trash(), 21);
  table.layerNames[21] = "";
  EXPECT_EQ(L::Trash(), 21) << "cached from the read that found it";
}

TEST(LayersAndTagsUtility, LayerInMaskUsesTheLowFiveBits) {
  struct Case {
    int layer;
    int mask;
    bool in;
  };
  const Case cases[] = {
      {8, 1 << 8, true},  {8, 0, false},         {8, -1, true},        {9, 1 << 8, false},
      {31, INT32_MIN, true}, {-1, INT32_MIN, true}, {-1, 0x7FFFFFFF, false}, {40, 1 << 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layer << " in " << c.mask);
    EXPECT_EQ(L::IsLayerInMask(c.layer, LayerMask(c.mask)), c.in);
  }
}

}  // namespace
