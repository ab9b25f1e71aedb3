// Level 1 as a player sees it under Xvfb with effects in flight: sandy dust over a fresh dig, box
// debris over the left block and a rescue burst over the right one. The picture goes to
// HOLEWAY_PICTURE_DIR when it is set (docs/effects.png is made this way), else to a scratch folder.
#include <cstdlib>

#include <stb/stb_image.h>  // its implementation comes with the renderer's image reader

#include "EffectsTestKit.h"
#include "app/Harness.h"
#include "app/Session.h"
#include "engine/Camera.h"
#include "engine/gl/Renderer.h"
#include "engine/window/Window.h"

namespace {

using namespace effects_test;
constexpr int kWidth = 1280, kHeight = 720;

// How many pixels of the picture within `radius` of a screen point (from the bottom-left) pass `test`.
template <class Test>
int CountNear(const std::string& path, Vector2 at, float radius, Test test) {
  int w = 0, h = 0, n = 0, count = 0;
  unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!p) return -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dx = x - at.x, dy = (h - 1 - y) - at.y;
      if (dx * dx + dy * dy > radius * radius) continue;
      const unsigned char* c = p + (static_cast<size_t>(y) * w + x) * 3;
      count += test(c[0], c[1], c[2]);
    }
  stbi_image_free(p);
  return count;
}

class EffectsPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!display.Start(error)) GTEST_SKIP() << error;
    setenv("DISPLAY", display.display().c_str(), 1);
    ASSERT_TRUE(window.Open("Effects", kWidth, kHeight, false, error)) << error;
    ASSERT_TRUE(renderer.Init(std::string(HOLEWAY_SOURCE_DIR) + "/assets", error)) << error;
    const char* dir = std::getenv("HOLEWAY_PICTURE_DIR");
    pictures = dir && *dir ? std::string(dir) : scratch.path.string();
    SessionSetup setup;
    setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
    setup.level = 1;
    setup.screenSize = {kWidth, kHeight};
    bool badValue = false;
    ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
    session.Step(kFrame, false, {0, 0});
    camera = session.world().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
  }
  Vector2 screen(const Vector3& p) const { return Vector2(camera->WorldToScreenPoint(p)); }
  std::string Shoot(const std::string& name) {
    std::string error, path = pictures + "/" + name;
    session.world().screenSize = window.drawableSize();
    renderer.Render(session.world(), window.drawableSize());
    EXPECT_TRUE(renderer.CapturePNG(path, window.drawableSize(), error)) << error;
    window.Swap();
    return path;
  }

  harness::VirtualDisplay display;
  harness::ScratchDir scratch;
  Window window;
  Renderer renderer;
  std::string pictures;
  Session session;
  Camera* camera = nullptr;
};

TEST_F(EffectsPicture, DustDebrisAndARescueBurstReadInFlightOverLevelOne) {
  const Vector3 dig(1.5f, -0.6f, -1), box(-3.5f, 0.5f, -1.2f), rescue(8.0f, -0.2f, -1.2f);
  for (int i = 0; i < 10; ++i) session.Step(kFrame, true, screen(dig));
  VFXManager::OnBoxDestroy(box);
  VFXManager::OnRescuePlayer(rescue);
  for (int i = 0; i < 9; ++i) session.Step(kFrame, false, {0, 0});

  const std::string path = Shoot("effects.png");

  // Each effect shows its own colours where it was asked for.
  auto wood = [](int r, int g, int b) { return r > 110 && r < 200 && g > 60 && g < 130 && b < 70 && r > g + 40; };
  auto magenta = [](int r, int g, int b) { return r > 200 && b > 120 && g < 150; };
  auto gold = [](int r, int g, int b) { return r > 220 && g > 160 && b < 110; };
  auto sand = [](int r, int g, int b) { return r > 150 && g > 110 && b > 60 && r > b + 50 && r >= g; };
  EXPECT_GT(CountNear(path, screen(box + Vector3(0, 1, 0)), 90, wood), 40) << "splinters fly above the box";
  EXPECT_GT(CountNear(path, screen(rescue), 120, magenta), 40) << "the rescue's stars";
  EXPECT_GT(CountNear(path, screen(rescue + Vector3(0, 1, 0)), 120, gold), 20) << "the rescue's confetti";
  EXPECT_GT(CountNear(path, screen(dig + Vector3(0, 0.6f, 0)), 60, sand), 40) << "dust over the dig";
}

// The five themes' dust side by side over level 1's blocks, to compare their looks.
TEST_F(EffectsPicture, TheFiveThemesDustsLookApart) {
  GameC* game = session.world().FindObjectOfType<GameC>();
  ASSERT_NE(game, nullptr);
  const std::vector<Vector3> spots = {{-5, 0, -1}, {-2, 0, -1}, {1.5f, 1, -1}, {4.5f, 1, -1}, {8, -1, -1}};
  for (int frame = 0; frame < 12; ++frame) {
    for (int theme = 0; theme < 5; ++theme) {
      game->levelType = static_cast<LevelType>(theme);
      VFXManager::OnGroundDestroy(spots[theme] + Vector3(0.1f * (frame % 3), 0, 0));
    }
    session.Step(kFrame, false, {0, 0});
  }
  Shoot("effects-dust-themes.png");
  auto pool = session.world().Find("VFXPool");
  ASSERT_NE(pool, nullptr);
  std::map<std::string, int> names;
  for (const auto& copy : pool->children()) ++names[copy->name];
  EXPECT_EQ(names.size(), 5u) << "one dust per theme";
}

}  // namespace
