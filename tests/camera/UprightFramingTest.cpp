// The upright framing on a bare camera posed as a level's (12 units back, pitched 8 degrees,
// field of view 50): what it leaves alone, how tall it makes a followed figure and where it keeps
// it, how it fits subjects that fit and subjects that do not, the HUD's bands, the floor's
// underside, and the easing between frames.
#include <gtest/gtest.h>

#include "camera/UprightFraming.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

// Each test poses a followed figure and a set of subjects, calls Apply, and reads the result back
// through the camera. Apply leaves its answer in the camera's zoom and lensShift, so a measurement
// holds only until the next Apply, and values to compare with are taken beforehand. An
// UprightFraming also carries state from frame to frame: its first Apply snaps to the target and
// later ones ease towards it. Tests that need a settled view at once therefore use a fresh
// instance or call Restart.
constexpr float kStep = 1.0f / 60.0f;

class Framing : public ::testing::Test {
 protected:
  void SetUp() override {
    world.CreateScene("Test");
    world.screenSize = {360, 640};
    GameObject* o = GameObject::Create("Main Camera");
    o->transform().SetPosition({2.9f, -0.2f, -12.0f});
    o->transform().SetEulerAngles({8, 0, 0});
    cam = o->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
  }

  // The viewport point of `p` as the camera draws it now.
  Vector3 Drawn(const Vector3& p) const { return cam->WorldToViewportPoint(p); }
  // A figure's height at `feet` as a share of the screen's height.
  float FigureShare(const Vector3& feet) const {
    // Viewport y runs from 0 at the bottom to 1 at the top, so the difference between head and
    // feet is already a share: 0.04 on this 640-pixel screen is 25.6 pixels.
    return Drawn(feet + Vector3(0, UprightFraming::kFigureHeight, 0)).y - Drawn(feet).y;
  }
  static UprightFraming::Followed At(const Vector3& feet, bool falling = false) { return {true, feet, falling}; }

  World world;
  Camera* cam = nullptr;
  UprightFraming framing;
  const FramingSubjects none{};
  // Shares of the screen's height, compared directly with viewport y: a head must stay at or below
  // 1 - 0.1 = 0.9.
  const UprightFraming::Clearance hud{0.1f, 0.08f};
};

TEST_F(Framing, AScreenAtLeastAsWideAsTallIsLeftAsTheFieldOfViewGivesIt) {
  // The square screen is the boundary: equal sides count as wide. 1024 x 768 is narrower than 16:9
  // and still gets no zoom.
  for (Vector2 screen : {Vector2(1280, 720), Vector2(1024, 768), Vector2(800, 800)}) {
    SCOPED_TRACE(screen.x);
    world.screenSize = screen;
    // Starting from values that are not neutral shows that Apply resets them, rather than merely
    // not touching them.
    cam->zoom = 3.0f;  // whatever an upright screen left
    cam->lensShift = {0.3f, -0.2f};
    framing.Apply(*cam, At({1, 0, 0}), none, hud, kStep);
    EXPECT_EQ(cam->zoom, 1.0f);
    EXPECT_EQ(cam->lensShift, Vector2(0.0f));
  }
}

TEST_F(Framing, FollowingZoomsInAboutTheFigureToItsShareAndLooksDownWhileItFalls) {
  const Vector3 feet(1.0f, 0.0f, 0.0f);
  // Taken before Apply changes the zoom, as the reference for both the kept position and the
  // falling view.
  const Vector3 unzoomed = Drawn(feet);
  EXPECT_LT(FigureShare(feet), 0.04f) << "the widened view alone leaves a thin band";
  framing.Apply(*cam, At(feet), none, hud, kStep);
  EXPECT_NEAR(FigureShare(feet), UprightFraming::kFollowFigureShare, 1e-4f);
  EXPECT_NEAR(Drawn(feet).x, unzoomed.x, 1e-4f) << "where the landscape view has it, the run ahead in view";
  EXPECT_NEAR(Drawn(feet).y, unzoomed.y, 1e-4f);

  // A second instance, because the first has already snapped and would only ease towards the
  // falling view.
  UprightFraming falling;
  falling.Apply(*cam, At(feet, true), none, hud, kStep);
  EXPECT_GT(Drawn(feet).y, unzoomed.y + 0.05f) << "a falling figure shows higher: the view looks below it";
}

TEST_F(Framing, AFigureTheZoomWouldPutUnderTheHudOrOffTheSideIsBroughtBackIn) {
  struct Case {
    const char* what;
    Vector3 feet;
  };
  // The first two share the camera's x, so only the vertical limits are tested; the third is off
  // to the side.
  const Case cases[] = {{"high up, under the top band", {2.9f, 7.0f, 0.0f}},
                        {"low down, under the hint line", {2.9f, -9.0f, 0.0f}},
                        {"far left", {-6.5f, 0.0f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UprightFraming f;
    f.Apply(*cam, At(c.feet), none, hud, kStep);
    const Vector3 low = Drawn(c.feet), high = Drawn(c.feet + Vector3(0, UprightFraming::kFigureHeight, 0));
    EXPECT_LE(high.y, 1.0f - hud.top);
    EXPECT_GE(low.y, hud.bottom);
    EXPECT_GE(low.x, 0.0f);
    EXPECT_LE(low.x, 1.0f);
  }
}

TEST_F(Framing, SubjectsThatFitAreCentredAndThoseThatDoNotKeepWhatMustShow) {
  // The squad and the gate must show; a bomb far ahead is only wished for.
  FramingSubjects near;
  near.AddFigure({-2.0f, 0, 0});
  near.AddFigure({0.0f, 0, 0});
  framing.Apply(*cam, At({0, 0, 0}), near, hud, kStep);
  for (const Vector3& p : near.must) {
    const Vector3 v = Drawn(p);
    EXPECT_GT(v.x, 0.0f);
    EXPECT_LT(v.x, 1.0f);
    EXPECT_LE(v.y, 1.0f - hud.top);
  }
  // Points mirrored about the middle sum to 1, such as 0.3 and 0.7.
  EXPECT_NEAR(Drawn(near.must[0]).x + Drawn(near.must.back()).x, 1.0f, 0.02f) << "centred across";
  EXPECT_LE(FigureShare({0, 0, 0}), UprightFraming::kFollowFigureShare + 1e-4f) << "never nearer than following";

  FramingSubjects wide = near;
  // The required points stay the same; only the wish at x = 20 pulls the view to the right.
  wide.wish = {{20.0f, 0.0f, 0.0f}};
  UprightFraming f;
  f.Apply(*cam, At({0, 0, 0}), wide, hud, kStep);
  // This floor on figure size limits how far the view may zoom out, which is why the wish cannot
  // be met here.
  EXPECT_GE(FigureShare({0, 0, 0}), UprightFraming::kMinFigureShare - 1e-4f) << "figures stay readable";
  for (const Vector3& p : wide.must) {
    EXPECT_GT(Drawn(p).x, 0.0f) << "what must show shows";
    EXPECT_LT(Drawn(p).x, 1.0f);
  }
  EXPECT_LT(Drawn(wide.must[0]).x, 0.1f) << "pushed to the left edge: the wished-for side shows as far as it can";
  EXPECT_GT(Drawn(wide.wish[0]).x, 1.0f) << "the bomb itself is too far";
}

TEST_F(Framing, TheViewsBottomEdgeStaysAboveTheFloorsUndersideWhereTheFightAllows) {
  FramingSubjects fight;
  fight.AddFigure({0.0f, 0, 0});
  fight.AddFigure({1.5f, 0, 0});
  fight.lowestShown = -4.5f;
  framing.Apply(*cam, At({0, 0, 0}), fight, hud, kStep);
  // Measured midway between the two fighters; a viewport y of 0 or less is at or below the
  // screen's bottom edge.
  EXPECT_LE(Drawn({0.75f, -4.5f, 0.0f}).y, 1e-4f) << "the underside stays under the bottom edge";
  for (const Vector3& p : fight.must) EXPECT_LE(Drawn(p).y, 1.0f - hud.top) << "the fighters still clear of the HUD";
}

TEST_F(Framing, TheFirstFrameSnapsLaterOnesEaseAndARestartSnapsAgain) {
  const Vector3 a(0.0f, 0.0f, 0.0f), fallen(0.0f, -5.0f, 0.0f);
  framing.Apply(*cam, At(a), none, hud, kStep);
  const Vector2 settled = cam->lensShift;
  framing.Apply(*cam, At(a, true), none, hud, kStep);
  // Must be read before the next Apply overwrites lensShift.
  const float moved = glm::length(cam->lensShift - settled);
  UprightFraming snapped;
  snapped.Apply(*cam, At(a, true), none, hud, kStep);
  // The whole distance from the settled view to the falling one, since a fresh instance jumps
  // straight there; the eased frame must cover under a tenth of it.
  const float all = glm::length(cam->lensShift - settled);
  EXPECT_GT(moved, 0.0f);
  EXPECT_LT(moved, 0.1f * all) << "one frame closes a small part of the gap";

  framing.Restart();
  framing.Apply(*cam, At(fallen), none, hud, kStep);
  EXPECT_NEAR(FigureShare(fallen), UprightFraming::kFollowFigureShare, 1e-4f) << "framed at once after a restart";
}

}  // namespace
