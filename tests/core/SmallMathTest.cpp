// The small helpers: random pick, show/hide, alpha, abs, easings and vector angles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/EasingsHelper.h"
#include "core/Extensions.h"
#include "core/F.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace {
// Checks small stateless helpers against values worked out by hand. The tests do not depend on
// each other. Those that pick at random or switch objects make a World first, since the generator
// and the objects belong to the current one, while the colour, easing and angle tests need none.
TEST(ExtensionsTest, GetRandomDrawsEveryIndexFromTheSharedGeneratorAndEmptyGivesNone) {
  World world;
  EXPECT_EQ(Extensions::GetRandom(std::vector<int>{42}), 42);
  EXPECT_EQ(Extensions::GetRandom(std::vector<std::string>{}), "");
  EXPECT_EQ(Extensions::GetRandom(std::vector<const char*>{}), nullptr);

  const std::vector<int> list = {10, 11, 12, 13};
  std::set<int> seen;
  // With four equally likely items, the chance of missing a given one in 200 draws is 0.75 to the
  // power 200, about 1e-25, so a failure here means an index cannot be reached.
  for (int i = 0; i < 200; ++i) seen.insert(Extensions::GetRandom(list));
  EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13})) << "the last index must be reachable too";

  // Same seed, same picks: the draw comes from the engine's generator.
  std::vector<int> first, second;
  Random::InitState(77);
  for (int i = 0; i < 20; ++i) first.push_back(Extensions::GetRandom(list));
  Random::InitState(77);
  for (int i = 0; i < 20; ++i) second.push_back(Extensions::GetRandom(list));
  EXPECT_EQ(first, second);
}

TEST(ExtensionsTest, SetActiveAndSetInactiveSwitchTheObject) {
  World world;
  world.CreateScene("Level");
  GameObject* object = GameObject::Create("Thing");
  auto* component = object->AddComponent<Component>();
  // Given a component, the helper switches the object that carries it; the call below passes the
  // object itself.
  Extensions::SetInactive(component);
  EXPECT_FALSE(object->activeSelf());
  Extensions::SetActive(object);
  EXPECT_TRUE(object->activeSelf());
}

TEST(ExtensionsTest, WithAlphaAndAbsChangeOnlyWhatTheySay) {
  EXPECT_EQ(Extensions::WithAlpha(Color(0.1f, 0.2f, 0.3f, 0.4f), 0.9f), Color(0.1f, 0.2f, 0.3f, 0.9f));
  EXPECT_EQ(Extensions::Abs(Vector3(-1.5f, 2.0f, -0.0f)), Vector3(1.5f, 2.0f, 0.0f));
  // Negative and positive zero compare equal, so the check above cannot see the sign and it is
  // tested separately.
  EXPECT_FALSE(std::signbit(Extensions::Abs(Vector3(0, 0, -0.0f)).z));
}

// Each expected value follows from the curve. A quarter of the sine ease is (1 - cos 45°) / 2 =
// 0.146447, the first bounce arc at 0.2 is 7.5625 * 0.04 = 0.3025, and the arc floors are the
// points where the bounce is furthest from 1.
TEST(EasingsTest, KnownValues) {
  struct Case {
    const char* name;
    float x;
    EaseType ease;
    float expected;
  };
  const Case cases[] = {
      {"none is identity", 0.37f, EaseType::easeNone, 0.37f},
      {"sine at 0", 0.0f, EaseType::easeInOutSine, 0.0f},
      {"sine at half", 0.5f, EaseType::easeInOutSine, 0.5f},
      {"sine at 1", 1.0f, EaseType::easeInOutSine, 1.0f},
      {"sine at quarter", 0.25f, EaseType::easeInOutSine, 0.14644661f},
      {"bounce at 0", 0.0f, EaseType::easeOutBounce, 0.0f},
      {"bounce first arc", 0.2f, EaseType::easeOutBounce, 7.5625f * 0.04f},
      {"bounce second arc floor", 0.54545456f, EaseType::easeOutBounce, 0.75f},
      {"bounce third arc floor", 0.8181818f, EaseType::easeOutBounce, 0.9375f},
      {"bounce last arc floor", 0.95454544f, EaseType::easeOutBounce, 0.984375f},
      {"bounce at 1", 1.0f, EaseType::easeOutBounce, 1.0f},
      {"elastic at 0", 0.0f, EaseType::easeOutElastic, 0.0f},
      {"elastic at 1 overshoots", 1.0f, EaseType::easeOutElastic, 1.0f + 0.5f / 1024.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Floats just above 1 are about 1.2e-7 apart, so this allows hardly more than one rounding
    // step there.
    EXPECT_NEAR(EasingsHelper::EaseValue(c.x, c.ease), c.expected, 2e-7f);
  }
  // The elastic ease ends near 1.000488, so it does not land exactly on its target.
  EXPECT_GT(EasingsHelper::easeOutElastic(1.0f), 1.0f);
}

TEST(EasingsTest, BounceLastBreakpointIsComparedInDoublePrecision) {
  // The float nearest 0.9090909 lies below 2.5/2.75 in double precision but equals the float
  // 0.9090909f, so a float comparison would wrongly move it to the last arc.
  const float x = 0.9090909f;
  // Confirms the premise in double precision; if it failed, the checks below would prove nothing.
  ASSERT_LT(static_cast<double>(x), 2.5 / 2.75);
  const float thirdArc = 7.5625f * (x - 0.8181818f) * (x - 0.8181818f) + 0.9375f;
  const float lastArc = 7.5625f * (x - 0.95454544f) * (x - 0.95454544f) + 0.984375f;
  // The two arcs meet at 1 here and differ only by rounding, so the test can tell them apart only
  // while these two results are unequal.
  ASSERT_NE(thirdArc, lastArc);
  EXPECT_EQ(EasingsHelper::easeOutBounce(x), thirdArc);
  EXPECT_LT(EasingsHelper::easeOutBounce(x), 1.0f);
  // The next float up is past the breakpoint.
  EXPECT_EQ(EasingsHelper::easeOutBounce(std::nextafter(x, 1.0f)), 1.0f);
}

// Results run from above -90 up to 270 degrees, not 0 to 360. A positive x gives the plain
// arctangent, so (1, -1) is -45; a negative x adds 180, so (-1, -1) is 45 + 180 = 225. With x at 0
// the result is 270 for a negative y and otherwise 90, which includes the zero vector.
TEST(AngleOfVectorTest, QuadrantsAndAxes) {
  struct Case {
    float x, y, degrees;
  };
  const Case cases[] = {
      {0, 0, 90},  {0, 1, 90},    {0, -1, 270},  {-1, 0, 180},  {1, 0, 0},
      {1, 1, 45},  {1, -1, -45},  {-1, -1, 225}, {-1, 1, 135},  {2, 2 * std::sqrt(3.0f), 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_NEAR(F::GetAngleOfVector(c.x, c.y), c.degrees, 1e-4f);
  }
}
}  // namespace
