// Walls of fragments, crates and bombs on the real physics: what breaks them, what does not, and
// what a broken wall leaves behind over time.
#include <cmath>

#include "PickupsTestKit.h"

using namespace pickups_test;

namespace {

// Builds walls, crates and bombs in the PickupsWorld fixture, breaks them by a direct call, a
// ball's contact or a bomb's pickup, and checks what is left as time is stepped on. Effects are
// checked through the request counts and positions that vfx records. Objects that may vanish are
// held by Handle, which tests false once its object is gone, so removal can be checked without
// touching a dead pointer.
class WallTest : public PickupsWorld {};

TEST_F(WallTest, AnUnbrokenWallKeepsItsFragmentsFrozenInPlace) {
  Floor();
  DestroyableBlock* wall = Wall("Wall", 0);
  std::vector<Vector3> before;
  for (auto& f : wall->rigidbodies) before.push_back(f->transform().position());
  Seconds(1);
  // Compared exactly, with no tolerance: a fragment that sags or is nudged even slightly during
  // the second fails.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(wall->rigidbodies[i]->transform().position(), before[i]);
  EXPECT_TRUE(wall->collider->enabled());
}

TEST_F(WallTest, ABrokenWallsFragmentsFlyApartShrinkAndAreRemovedThenTheWallGoes) {
  Floor();
  DestroyableBlock* wall = Wall("Wall", 0);
  const Vector3 centre = wall->transform().position();
  // Copied before the break, because the wall and its own list are gone by the end of the test
  // while the fragments are still being checked.
  std::vector<Handle<Rigidbody>> fragments = wall->rigidbodies;
  std::vector<float> startDistance;
  for (auto& f : fragments) startDistance.push_back(Math::Distance(f->transform().position(), centre));
  Handle<GameObject> wallObject = wall->gameObject();

  wall->ToDestroy();
  EXPECT_FALSE(wall->collider->enabled()) << "the intact collider goes at once";
  for (auto& f : fragments) EXPECT_FALSE(f->isKinematic());
  ASSERT_EQ(vfx->boxDestroyRequests().count, 1u);
  EXPECT_EQ(vfx->boxDestroyRequests().recent.back(), centre);

  // Times from the break: the wait lasts 0.5 s, the shrink ends at 0.9 s and the wall goes at
  // about 1.0 s. The checks fall at 0.3, 0.7, 0.96 and 1.06 s, each clear of a boundary, so a
  // change to any of these durations means moving them.
  Seconds(0.3f);  // still in the wait before shrinking
  for (size_t i = 0; i < fragments.size(); ++i) {
    ASSERT_TRUE(fragments[i]);
    EXPECT_GT(Math::Distance(fragments[i]->transform().position(), centre), startDistance[i] + 0.2f)
        << "fragment " << i << " flew away from the wall's centre";
    EXPECT_EQ(fragments[i]->transform().localScale(), Vector3(1.0f)) << "no shrinking before the wait ends";
  }

  Seconds(0.4f);  // 0.2 s into a 0.4 s shrink
  for (auto& f : fragments) {
    ASSERT_TRUE(f) << "not removed before the shrink ends";
    float s = f->transform().localScale().x;
    // Halfway through the shrink the scale should be near 0.5; the wide bounds leave room for step
    // timing while still ruling out a fragment that is untouched or nearly gone.
    EXPECT_GT(s, 0.2f);
    EXPECT_LT(s, 0.8f);
  }

  Seconds(0.26f);  // the shrink is over
  for (auto& f : fragments) EXPECT_FALSE(f) << "every fragment is removed when it has shrunk";
  EXPECT_TRUE(wallObject) << "the wall outlives its fragments by 0.1 s";
  Seconds(0.1f);
  EXPECT_FALSE(wallObject);
}

TEST_F(WallTest, TheBlastRadiusIsTheLengthOfTheWallsWorldScaleOverTenTimesTwo) {
  struct Case {
    Vector3 scale;
    float radius;
  };
  // The third scale has length sqrt(4 + 9 + 36) = 7, giving a radius of 1.4. The last shows that a
  // zero axis merely adds nothing: length 5, radius 1.0.
  const Case cases[] = {
      {{1, 1, 1}, std::sqrt(3.0f) / 10 * 2},  // about 0.35
      {{3, 3, 3}, std::sqrt(27.0f) / 10 * 2},
      {{2, 3, 6}, 7.0f / 10 * 2},
      {{4, 0, 3}, 5.0f / 10 * 2},
  };
  for (const Case& c : cases) {
    DestroyableBlock* wall = Wall("Scaled", 0, 1, 1);
    wall->transform().SetLocalScale(c.scale);
    EXPECT_NEAR(wall->BlastRadius(), c.radius, 1e-5f) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
  }
}

TEST_F(WallTest, AWallWithoutFragmentsIsOneLogLineAndStillBreaksAndGoes) {
  // Capturing starts before the wall exists, so nothing logged while it is set up is missed.
  LogCapture log;
  DestroyableBlock* wall = Wall("Empty", 0, 1, 0);
  Steps(1);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "DestroyableBlock on \"Empty\": rigidbodies is empty; the wall breaks without fragments"),
            1);
  EXPECT_EQ(log.Lines().size(), 1u);
  Handle<GameObject> object = wall->gameObject();
  wall->ToDestroy();
  EXPECT_EQ(vfx->boxDestroyRequests().count, 1u);
  // Longer than the roughly 1.0 s a wall with fragments takes to go, so having none must not leave
  // the wall waiting for ever.
  Seconds(1.1f);
  EXPECT_FALSE(object);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(WallTest, AWallBreaksOnceHoweverOftenItIsAsked) {
  DestroyableBlock* wall = Wall("Wall", 0);
  wall->ToDestroy();
  Steps(5);
  wall->ToDestroy();
  EXPECT_EQ(vfx->boxDestroyRequests().count, 1u);
  // The count covers the whole world, so a second set of shrinks started by the second call would
  // raise it.
  EXPECT_EQ(world.RunningRoutineCount(), static_cast<int>(wall->rigidbodies.size())) << "one shrink per fragment";
}

// A crate resting on the floor, hit by a ball dropped or thrown onto it.
class CrateTest : public PickupsWorld {
 protected:
  // The centre is at half the crate's height, which puts its base at y = 0. The threshold of 3 is
  // what the masses and speeds of the cases below are chosen around.
  GameObject* Crate() {
    GameObject* o = GameObject::Create("Crate");
    o->transform().SetPosition({0, 0.5f, 0});
    o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    o->AddComponent<DestroyableBox>()->impulseToDestroy = 3;
    return o;
  }
};

TEST_F(CrateTest, ACrateBreaksOnAPlayersTouchOrAHardHitOnly) {
  struct Case {
    const char* what;
    const char* layer;
    float mass;
    float downSpeed;  // the ball starts just above the crate moving down at this speed
    bool breaks;
  };
  // Mass times speed gives the rough impulse to hold against the threshold of 3: the gentle light
  // ball brings 0.5, the thrown one 12 and the heavy one 10. The Player row also brings only 0.5
  // yet breaks the crate, so there the layer decides; the Enemy row shows that not every
  // character's layer does.
  const Case cases[] = {
      {"a player character's gentle touch", "Player", 1, 0.5f, true},
      {"a light ball's gentle touch", "Default", 1, 0.5f, false},
      {"an enemy's gentle touch", "Enemy", 1, 0.5f, false},
      {"a light ball thrown hard", "Default", 1, 12, true},
      {"a heavy ball dropped gently", "Default", 20, 0.5f, true},
  };
  for (const Case& c : cases) {
    Floor();
    Handle<GameObject> crate = Crate();
    Rigidbody* ball = Ball({0, 1.25f, 0}, LayerMask::NameToLayer(c.layer), c.mass);
    ball->SetVelocity({0, -c.downSpeed, 0});
    // The request count keeps growing from case to case, so only the difference belongs to this
    // one.
    const size_t effectsBefore = vfx->boxDestroyRequests().count;
    Seconds(0.5f);
    EXPECT_EQ(!crate, c.breaks) << c.what;
    EXPECT_EQ(vfx->boxDestroyRequests().count - effectsBefore, c.breaks ? 1u : 0u) << c.what;
    // Clears the spot, since the next case puts its crate and ball in the same place. A crate that
    // broke is already gone, so the handle is tested first.
    if (crate) World::Current().Destroy(crate.Get());
    World::Current().Destroy(ball->gameObject());
    Steps(1);
  }
}

class BombTest : public PickupsWorld {};

TEST_F(BombTest, ACollectedBombBreaksTheNearestWallAndVanishesWithABlast) {
  Floor();
  // The bomb is at x = 2, so Near is 4 away and Far 14.
  DestroyableBlock* near = Wall("Near", 6);
  DestroyableBlock* far = Wall("Far", -12);
  Bomb* bomb = MakeBomb({2, 1, 0});
  Handle<GameObject> bombObject = bomb->gameObject();
  Steps(1);
  bomb->Get();
  EXPECT_TRUE(near->isBroken());
  EXPECT_FALSE(far->isBroken());
  EXPECT_EQ(bomb->destroyableBlock.Get(), near) << "the bomb remembers the wall it found";
  ASSERT_EQ(vfx->bombDestroyRequests().count, 1u);
  EXPECT_EQ(vfx->bombDestroyRequests().recent.back(), Vector3(2, 1, 0));
  EXPECT_EQ(vfx->getBonusRequests().count, 0u) << "a bomb shows its blast, not the pickup sparkle";
  Steps(1);
  EXPECT_FALSE(bombObject);
}

TEST_F(BombTest, ABombGivenItsWallBreaksThatOneEvenWhenAnotherIsNearer) {
  DestroyableBlock* given = Wall("Given", 20);
  DestroyableBlock* near = Wall("Near", 1);
  Bomb* bomb = MakeBomb({0, 1, 0});
  // Set before the pickup, so the bomb must use this wall, 20 away, and not replace it with the
  // one at distance 1.
  bomb->destroyableBlock = given;
  Steps(1);
  bomb->Get();
  EXPECT_TRUE(given->isBroken());
  EXPECT_FALSE(near->isBroken());
}

TEST_F(BombTest, ABombWithNothingDestroyableInReachStillExplodesAndVanishes) {
  // The floor is within reach of the search but is not destroyable, so it must not be taken as a
  // target.
  Floor();
  Bomb* bomb = MakeBomb({0, 1, 0});
  Handle<GameObject> object = bomb->gameObject();
  Steps(1);
  bomb->Get();
  EXPECT_EQ(vfx->bombDestroyRequests().count, 1u);
  EXPECT_EQ(vfx->boxDestroyRequests().count, 0u);
  Steps(1);
  EXPECT_FALSE(object);
}

// The plank is on the destroyable layer and has a collider but no DestroyableBlock. At distance 3
// it is nearer than the wall at 9, and the bomb must settle for it and not go on to the wall.
TEST_F(BombTest, ABombWhoseNearestDestroyableHasNoWallDestroysJustThatObject) {
  GameObject* plank = GameObject::Create("Plank");
  plank->layer = LayersAndTagsUtility::DestroyableDefault();
  plank->transform().SetPosition({3, 0.5f, 0});
  plank->AddComponent<BoxCollider>();
  Handle<GameObject> plankHandle = plank;
  DestroyableBlock* wall = Wall("Wall", 9);
  Bomb* bomb = MakeBomb({0, 0.5f, 0});
  Steps(1);
  bomb->Get();
  EXPECT_FALSE(wall->isBroken());
  // Exactly one request, at the plank's position, so the object destroyed on its own gets the same
  // effect as a wall.
  ASSERT_EQ(vfx->boxDestroyRequests().count, 1u);
  EXPECT_EQ(vfx->boxDestroyRequests().recent.back(), Vector3(3, 0.5f, 0));
  // No wall was found, so the field that remembers one stays empty.
  EXPECT_FALSE(bomb->destroyableBlock);
  Steps(1);
  EXPECT_FALSE(plankHandle);
}

}  // namespace
