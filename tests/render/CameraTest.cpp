// Camera conversions: screen points, rays and the GL matrices must agree with each other and
// with the game's convention (+x to the right of the screen when looking along +z, y up).
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

// Checks the camera's conversions against each other for several poses, then against numbers
// worked out by hand for a plain view. Each test makes its own World before the camera, because
// the helper creates objects without naming a world, and sets the screen size that pixels are
// measured in, except where only the choice of main camera matters. Screen points carry the depth
// in front of the camera as z.
struct Pose {
  Vector3 position;
  Vector3 euler;
};
// GoogleTest finds this through the type's namespace and prints a failing pose with it instead of
// raw bytes.
void PrintTo(const Pose& p, std::ostream* os) {
  *os << "at (" << p.position.x << ", " << p.position.y << ", " << p.position.z << ") turned (" << p.euler.x << ", "
      << p.euler.y << ", " << p.euler.z << ")";
}

class CameraPoses : public ::testing::TestWithParam<Pose> {};

Camera* MakeCamera(const Pose& pose, float fov = 50.0f) {
  GameObject* o = GameObject::Create("cam");
  o->transform().SetPosition(pose.position);
  o->transform().SetEulerAngles(pose.euler);
  Camera* cam = o->AddComponent<Camera>();
  cam->fieldOfView = fov;
  return cam;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_P(CameraPoses, ScreenAndWorldConversionsInvertEachOther) {
  World world;
  world.screenSize = {1280, 720};
  Camera* cam = MakeCamera(GetParam());
  for (Vector3 screen : {Vector3(640, 360, 10), Vector3(0, 0, 3), Vector3(1280, 720, 25), Vector3(100, 600, 0.5f)}) {
    Vector3 world3 = cam->ScreenToWorldPoint(screen);
    // The tolerance grows with depth: 0.002 up to a depth of 1, and 0.05 at 25.
    ExpectNear(cam->WorldToScreenPoint(world3), screen, 2e-3f * std::max(1.0f, screen.z), "round trip");
  }
}

TEST_P(CameraPoses, RayThroughAScreenPointPassesThroughTheWorldPointsUnderIt) {
  World world;
  world.screenSize = {800, 600};
  Camera* cam = MakeCamera(GetParam());
  Vector2 sp(610, 140);
  Ray ray = cam->ScreenPointToRay(sp);
  EXPECT_NEAR(Math::Magnitude(ray.direction), 1.0f, 1e-5f);
  // The origin lies on the near plane, and every point of the ray projects back onto sp.
  EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
  // Depth is not compared, as d runs along the slanted ray from the near plane.
  for (float d : {1.0f, 7.5f, 40.0f}) {
    Vector3 s = cam->WorldToScreenPoint(ray.GetPoint(d));
    EXPECT_NEAR(s.x, sp.x, 0.05f);
    EXPECT_NEAR(s.y, sp.y, 0.05f);
  }
}

TEST_P(CameraPoses, GLMatricesPutWorldPointsWhereWorldToScreenPointSays) {
  World world;
  world.screenSize = {1280, 720};
  Camera* cam = MakeCamera(GetParam());
  // Read right to left: the point goes into camera space first, then into clip space.
  Matrix4x4 clipFromWorld = cam->projectionMatrix() * cam->worldToCameraMatrix();
  for (Vector3 screen : {Vector3(640, 360, 12), Vector3(50, 700, 4), Vector3(1200, 30, 30)}) {
    Vector3 p = cam->ScreenToWorldPoint(screen);
    Vector4 clip = clipFromWorld * Vector4(p, 1.0f);
    ASSERT_GT(clip.w, 0.0f) << "a point in front of the camera is in front in GL";
    Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Maps -1..1 onto pixels: an ndc.x of 0 gives 0.5 * 1280 = 640, the centre.
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1280.0f, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 720.0f, screen.y, 0.05f);
    float depth = clip.z / clip.w;
    EXPECT_GT(depth, -1.0f);
    EXPECT_LT(depth, 1.0f);
  }
}

// The poses go from a straight view through a slight pitch and a turn on three axes to looking
// backwards, so a wrong sign or rotation order has somewhere to show.
INSTANTIATE_TEST_SUITE_P(Poses, CameraPoses,
                         ::testing::Values(Pose{{0, 0, -10}, {0, 0, 0}}, Pose{{1.5f, 1.6f, -11}, {8, 0, 0}},
                                           Pose{{-3, 4, 2}, {30, 45, 10}}, Pose{{0, 0, 0}, {0, 180, 0}}));

TEST(Camera, LooksAlongPlusZWithPlusXToTheRightAndYUp) {
  World world;
  world.screenSize = {1000, 500};
  Camera* cam = MakeCamera({{0, 0, -10}, {0, 0, 0}}, 60.0f);
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 500, 1e-3f);
  EXPECT_NEAR(centre.y, 250, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 500.0f);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 250.0f);
  // The top edge of the screen at depth d is d * tan(fov / 2) above the axis.
  Vector3 top = cam->ScreenToWorldPoint({500, 500, 10});
  // Half of 60 degrees is 30, so the top lies at 10 * 0.577 = 5.77; the screen is twice as wide as
  // high, which puts the right edge at 11.55.
  EXPECT_NEAR(top.y, 10.0f * std::tan(30.0f * Math::Deg2Rad), 1e-4f);
  // Wider screens see more sideways, not more vertically.
  EXPECT_NEAR(cam->ScreenToWorldPoint({1000, 250, 10}).x, top.y * 2.0f, 1e-4f);
}

TEST(Camera, MainPrefersTheCameraTaggedMainCameraAndSkipsDisabledOnes) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera({{0, 0, 0}, {0, 0, 0}});
  Camera* tagged = MakeCamera({{0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(Camera::main(), first);
  tagged->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), tagged);
  // The tag stays on, so the fall back to the first camera comes from the disabled state alone.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
}

}  // namespace
