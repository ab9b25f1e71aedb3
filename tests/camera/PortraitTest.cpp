// Phones are held upright: a screen narrower than 16:9 shows the same horizontal view as a 16:9
// screen, by widening the vertical view in the projection, while the stored field of view stays
// as set. What is drawn and what a tap hits must agree on every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "ground/Ground.h"

namespace {

struct Screen {
  float width, height;
  bool widened;  // narrower than 16:9
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

Camera* LevelLikeCamera() {
  GameObject* o = GameObject::Create("Main Camera");
  o->transform().SetPosition({1.5f, 1.6f, -11});
  o->transform().SetEulerAngles({8, 0, 0});
  Camera* cam = o->AddComponent<Camera>();
  cam->fieldOfView = 50.0f;
  return cam;
}

// Where the GL matrices put a world point, in pixels of the current screen.
Vector2 DrawnAt(const Camera& cam, const Vector3& p, const Vector2& screen) {
  Vector4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vector4(p, 1.0f);
  return {(clip.x / clip.w * 0.5f + 0.5f) * screen.x, (clip.y / clip.w * 0.5f + 0.5f) * screen.y};
}

class Screens : public ::testing::TestWithParam<Screen> {};

TEST_P(Screens, TheLandscapeHorizontalEdgesStayOnScreenAndTheStoredFieldOfViewIsKept) {
  const Screen s = GetParam();
  World world;
  Camera* cam = LevelLikeCamera();
  world.screenSize = {1280, 720};
  const Vector3 right = cam->ScreenToWorldPoint({1280, 300, 10});
  const Vector3 left = cam->ScreenToWorldPoint({0, 500, 10});
  world.screenSize = {s.width, s.height};
  EXPECT_EQ(cam->fieldOfView, 50.0f);
  const float rightX = cam->WorldToViewportPoint(right).x, leftX = cam->WorldToViewportPoint(left).x;
  const Vector2 drawnRight = DrawnAt(*cam, right, world.screenSize), drawnLeft = DrawnAt(*cam, left, world.screenSize);
  if (s.widened) {
    EXPECT_NEAR(rightX, 1.0f, 1e-4f);
    EXPECT_NEAR(leftX, 0.0f, 1e-4f);
    EXPECT_NEAR(drawnRight.x, s.width, 0.05f) << "drawn at the right edge too";
    EXPECT_NEAR(drawnLeft.x, 0.0f, 0.05f);
    EXPECT_GT(cam->projectionFieldOfView(), 50.0f);
  } else {
    EXPECT_LE(rightX, 1.0f + 1e-4f) << "a wider screen sees more sideways, never less";
    EXPECT_GE(leftX, -1e-4f);
    EXPECT_FLOAT_EQ(cam->projectionFieldOfView(), 50.0f);
    // The vertical view is the stored one: the top edge at depth d is d tan(fov / 2) up.
    const Vector3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 10});
    const Vector3 local = Math::Inverse(cam->transform().rotation()) * (top - cam->transform().position());
    EXPECT_NEAR(local.y, 10.0f * std::tan(25.0f * Math::Deg2Rad), 1e-4f);
  }
}

TEST_P(Screens, ATapHitsWhatIsDrawnUnderIt) {
  const Screen s = GetParam();
  World world;
  world.screenSize = {s.width, s.height};
  Camera* cam = LevelLikeCamera();
  for (Vector2 tap : {Vector2(s.width * 0.5f, s.height * 0.5f), Vector2(3, 5), Vector2(s.width - 2, s.height * 0.8f),
                      Vector2(s.width * 0.25f, s.height - 1)}) {
    Ray ray = cam->ScreenPointToRay(tap);
    ASSERT_GT(ray.direction.z, 0.0f);
    // Where the ray meets the play plane z = 0, and where that point is drawn.
    const Vector3 hit = ray.GetPoint(-ray.origin.z / ray.direction.z);
    const Vector2 drawn = DrawnAt(*cam, hit, world.screenSize);
    EXPECT_NEAR(drawn.x, tap.x, 0.05f);
    EXPECT_NEAR(drawn.y, tap.y, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, Screens,
                         ::testing::Values(Screen{720, 1280, true}, Screen{1080, 2400, true}, Screen{1024, 768, true},
                                           Screen{1280, 720, false}, Screen{1920, 1080, false},
                                           Screen{2560, 1080, false}));

// The three-block level (the dig field's level 1, the game's first level when the portrait view was
// made) as the game loads it, upright and sideways: an upright screen shows every ground block
// across exactly as a sideways one does (the level's outer blocks run a little past both edges
// by its own layout), and whole from top to bottom.
class LevelOneOnScreens : public ::testing::Test {
 protected:
  // Viewport points of the front corners of every ground block, by block name, on a screen of `size`.
  std::map<std::string, std::vector<Vector3>> BlockCorners(const Vector2& size) {
    Session session;
    SessionSetup setup;
    setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/tests/app/field";
    setup.level = 1;
    setup.screenSize = size;
    std::string error;
    bool badValue = false;
    EXPECT_TRUE(session.Start(setup, error, badValue)) << error;
    for (int i = 0; i < 3; ++i) session.Step(1.0f / 60.0f, false, Vector2(0.0f));
    EXPECT_FALSE(session.loadFailed());
    std::map<std::string, std::vector<Vector3>> corners;
    Camera* cam = Camera::main();
    EXPECT_NE(cam, nullptr);
    if (!cam) return corners;
    for (Ground* g : session.world().FindObjectsOfType<Ground>()) {
      const Transform& t = g->transform();
      for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
          corners[g->gameObject()->name].push_back(cam->WorldToViewportPoint(t.TransformPoint({x, y, -0.5f})));
    }
    return corners;
  }
};

TEST_F(LevelOneOnScreens, UprightTheBlocksSitAcrossTheScreenAsSidewaysAndAreWholeTopToBottom) {
  auto landscape = BlockCorners({1280, 720});
  auto portrait = BlockCorners({720, 1280});
  ASSERT_EQ(landscape.size(), 3u);
  for (auto& [name, corners] : landscape) {
    const std::vector<Vector3>& upright = portrait[name];
    ASSERT_EQ(upright.size(), corners.size()) << name;
    float left = 1.0f, right = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
      EXPECT_NEAR(upright[i].x, corners[i].x, 1e-4f) << name << " corner " << i;
      EXPECT_GE(upright[i].y, 0.0f) << name << " corner " << i;
      EXPECT_LE(upright[i].y, 1.0f) << name << " corner " << i;
      left = std::min(left, upright[i].x);
      right = std::max(right, upright[i].x);
    }
    // Most of every block shows; the middle one whole.
    EXPECT_GT(std::min(right, 1.0f) - std::max(left, 0.0f), 0.8f * (right - left)) << name;
    if (name == "GroundMiddle") {
      EXPECT_GT(left, 0.0f);
      EXPECT_LT(right, 1.0f);
    }
  }
}

}  // namespace
