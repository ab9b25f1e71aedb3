// What a player's press and stroke dig through a ledge of the campaign (1 unit thick, the
// campaign's dig sizes): the limits docs/levels-digging.md gives level designers.
#include <gtest/gtest.h>

#include <algorithm>

#include "DigSceneKit.h"

using namespace groundtest;

namespace {

class LedgeDigging : public DigScene {
 protected:
  void SetUp() override {
    DigScene::SetUp();
    manager->startPressSize = 0.25f;
    manager->fullPressSize = 0.8f;
    manager->pressAnimationDuration = 0.2f;
    // The levels' catcher stands just before the faces of blocks two units deep.
    GameObject* catcher = GameObject::Create("TouchCatcher");
    catcher->layer = kCatcherLayer;
    catcher->transform().SetPosition({0, 0, -1.0f});
    catcher->AddComponent<BoxCollider>()->SetSize({120, 60, 0.02f});
    camera->transform().SetPosition({0.5f, -0.2f, -12});
  }
  // Level 1's ledge: top at y = 0, grid columns at x = 0.45 and 0.80 around the presses.
  Block Ledge() { return MakeSolidBlock({21, 1, 2}, {-5.5f, -0.5f, 0}); }
  // The widest stretch of x near `x` that no face triangle covers: a figure (0.5 across) drops
  // through a stretch wider than itself.
  static float OpenWidth(const Block& b, float x) {
    float best = 0, run = 0;
    for (float at = x - 2; at <= x + 2; at += 0.005f) {
      bool covered = std::any_of(b.mesh().Triangles.begin(), b.mesh().Triangles.end(), [&](CustomTriangleData* t) {
        auto [lo, hi] = std::minmax({t->Point1->GlobalPosition.x, t->Point2->GlobalPosition.x, t->Point3->GlobalPosition.x});
        return lo <= at && at <= hi;
      });
      run = covered ? 0 : run + 0.005f;
      best = std::max(best, run);
    }
    return best;
  }
  // The finger held `frames` frames, moving evenly from `from` to `to`, then lifted.
  float Dig(Vector3 from, Vector3 to, int frames) {
    Block b = Ledge();
    Idle();
    for (int f = 0; f < frames; ++f) Touch(from + (to - from) * (float(f) / float(std::max(frames - 1, 1))));
    Idle(20);
    float open = OpenWidth(b, from.x);
    world.DestroyImmediate(b.object);
    Idle();
    return open;
  }
};

TEST_F(LedgeDigging, AHeldPressDigsThroughWithinATenthOfTheMiddleAnywhereAlongTheLedge) {
  struct Case {
    float dy;
    bool through;
  };
  for (Case c : {Case{0.0f, true}, Case{0.1f, true}, Case{-0.1f, true}, Case{0.3f, false}, Case{-0.3f, false}})
    for (float x = 0.45f; x < 0.8f; x += 0.05f) {
      float open = Dig({x, -0.5f + c.dy, -1}, {x, -0.5f + c.dy, -1}, 20);
      if (c.through) EXPECT_GT(open, 0.6f) << "x " << x << " dy " << c.dy;
      else EXPECT_LT(open, 0.5f) << "x " << x << " dy " << c.dy;
    }
}

TEST_F(LedgeDigging, AStrokeDigsThroughWhenSlowButCanLeaveAStripWhenQuick) {
  // A slow stroke from above the ledge to below it opens it wherever it crosses; a quick one
  // (0.3 s) that crosses near a grid column leaves a sloping strip of ground across the slot.
  for (float x = 0.45f; x < 0.8f; x += 0.05f)
    EXPECT_GT(Dig({x, 0.3f, -1}, {x, -1.3f, -1}, 36), 0.6f) << "0.6 s at x " << x;
  EXPECT_LT(Dig({0.5f, 0.3f, -1}, {0.5f, -1.3f, -1}, 18), 0.5f) << "0.3 s at x 0.5";
  // Without growth the same quick stroke opens the ledge: the strip comes from the growing digs.
  manager->pressAnimationDuration = 0;
  EXPECT_GT(Dig({0.5f, 0.3f, -1}, {0.5f, -1.3f, -1}, 18), 0.6f);
}

}  // namespace
