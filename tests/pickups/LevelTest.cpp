// The pickups test level (tests/pickups/data) played headless through a whole session with the
// game's prefabs: the squad breaks the crate by touching it, collects the coins and the diamond,
// and the bomb a tap drops breaks the nearer brick wall only.
#include <optional>

#include "PickupsTestKit.h"
#include "app/Session.h"
#include "app/TestLevelSession.h"
#include "characters/PlayerCharacter.h"
#include "engine/Camera.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PickupsLevel : public ::testing::Test {
 protected:
  void Open() {
    ASSERT_TRUE(harness::StartTestLevel(session, "tests/pickups/data", 1));
    for (int i = 0; i < 3; ++i) session.Step(kFrame, false, Vector2(0.0f));  // the level loads
    camera = session.world().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
  }
  // Runs `frames` frames, with the finger held over `finger` (a world point on the touch plane,
  // z = -1) when one is given.
  void Play(int frames, std::optional<Vector3> finger = std::nullopt) {
    const Vector2 screen = finger ? Vector2(camera->WorldToScreenPoint(*finger)) : Vector2(0.0f);
    for (int i = 0; i < frames; ++i) session.Step(kFrame, finger.has_value(), screen);
  }
  template <class T>
  T* Named(const std::string& name) {
    GameObject* o = session.world().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }

  Session session;
  Camera* camera = nullptr;
};

TEST_F(PickupsLevel, TheSquadBreaksTheCrateCollectsThePickupsAndTheDroppedBombBreaksTheNearerWall) {
  Open();
  Handle<DestroyableBox> crate = Named<DestroyableBox>("Crate");
  Handle<Bomb> bomb = Named<Bomb>("Bomb");
  Handle<DestroyableBlock> nearWall = Named<DestroyableBlock>("NearWall");
  Handle<DestroyableBlock> farWall = Named<DestroyableBlock>("FarWall");
  ASSERT_TRUE(crate && bomb && nearWall && farWall);
  const float bombHeight = bomb->transform().position().y;

  Play(60);
  EXPECT_TRUE(crate) << "a crate standing alone stays";
  EXPECT_FLOAT_EQ(bomb->transform().position().y, bombHeight) << "the bomb hangs until a tap releases it";

  Play(2, Vector3(-3, 0.75f, -1));      // the gate
  Play(2, Vector3(5.5f, 2.4f, -1));   // the bomb
  Play(60);
  ASSERT_TRUE(bomb);
  EXPECT_LT(bomb->transform().position().y, 0.5f) << "the released bomb fell to the ground";

  VFXManager* vfx = VFXManager::Instance();
  ASSERT_NE(vfx, nullptr);
  for (int i = 0; i < 900 && !nearWall->isBroken(); ++i) Play(1);
  EXPECT_FALSE(crate) << "a runner's touch broke the crate";
  EXPECT_EQ(vfx->getBonusRequests().count, 3u) << "the three coins before the bomb";
  EXPECT_FALSE(bomb);
  EXPECT_EQ(vfx->bombDestroyRequests().count, 1u);
  ASSERT_TRUE(nearWall);
  EXPECT_TRUE(nearWall->isBroken()) << "the bomb broke the nearer wall";
  EXPECT_FALSE(farWall->isBroken());
  Play(150);
  EXPECT_FALSE(nearWall) << "the broken wall is gone";
  EXPECT_EQ(vfx->getBonusRequests().count, 4u) << "and the diamond behind the bomb";
  EXPECT_TRUE(farWall);
}

}  // namespace
