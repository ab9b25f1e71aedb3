// The hazard test level (tests/level/hazard-data) played headless through a whole session with the
// game's prefabs: the start gate opened by a tap that digs nothing, the squad lost to the laser
// unless a dropped ball presses its button first, and then lost to the water, which removes
// each drowned character 4 seconds after its splash and tells the game.
#include <set>

#include "LevelTestKit.h"
#include "app/Session.h"
#include "engine/Camera.h"
#include "level/DestroyableBlock.h"
#include "level/Laser.h"
#include "squad/PlayerActivator.h"
#include "squad/CharactersManager.h"

namespace {

using S = CharacterState;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

const Vector3 kGateTap{-2.8f, 1.7f, -1};  // on the gate wall, higher than the dig reaches
const Vector3 kBallTap{-0.4f, 2.45f, -1};  // the ball over the laser's button

class HazardLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionSetup setup;
    setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/tests/level/hazard-data";
    setup.level = 1;
    std::string error;
    bool badValue = false;
    ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
    Idle(3);
    camera = session.world().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>()) squad.emplace_back(p);
    ASSERT_EQ(squad.size(), 3u);
    laser = session.world().FindObjectOfType<Laser>();
    ASSERT_NE(laser, nullptr);
    listening.Add(CharacterBase::DestroyedAction().Connect([this](CharacterBase* c) { destroyed.insert(c); }));
  }

  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Frame(false, Vector3(0.0f));
  }
  void Tap(const Vector3& point) {
    for (int i = 0; i < 2; ++i) Frame(true, point);
  }
  void Frame(bool held, const Vector3& point) {
    session.Step(kFrame, held, held ? Vector2(camera->WorldToScreenPoint(point)) : Vector2(0.0f));
    ++frame;
    // Splash copies are roots named after their template; each new one is one entry.
    // (A gone splash's address may be reused, so the live ones are kept as handles.)
    for (auto& root : session.world().activeScene()->roots()) {
      if (root->name != "WaterDropSplash(Clone)") continue;
      bool known = false;
      for (auto& h : liveSplashes) known = known || h.Get() == root.get();
      if (known) continue;
      liveSplashes.emplace_back(root.get());
      splashFrames.push_back(frame);
    }
  }
  int CountState(S state) const {
    int n = 0;
    for (auto& p : squad) n += p && p->CurrentState() == state;
    return n;
  }

  Session session;
  Camera* camera = nullptr;
  Laser* laser = nullptr;
  std::vector<Handle<PlayerCharacter>> squad;
  std::set<CharacterBase*> destroyed;
  std::vector<Handle<GameObject>> liveSplashes;
  std::vector<int> splashFrames;
  int frame = 0;
  Connections listening;  // the fixture's handlers, ended with it
};

TEST_F(HazardLevel, ATapOnTheGateReleasesTheSquadAndBreaksTheWallEvenWhenItDigsNoGround) {
  auto* gate = session.world().FindObjectOfType<PlayerActivator>();
  ASSERT_NE(gate, nullptr);
  Handle<DestroyableBlock> wall = gate->destroyableBlock;
  ASSERT_TRUE(wall);
  Idle(30);
  EXPECT_EQ(CountState(S::WaitStart), 3) << "nobody moves before the gate opens";
  const long before = session.GroundTriangleCount();
  Tap(kGateTap);
  EXPECT_EQ(session.GroundTriangleCount(), before) << "the tap dug nothing";
  EXPECT_EQ(CountState(S::WaitStart), 0);
  EXPECT_TRUE(wall->isBroken());
  Idle(40);
  EXPECT_EQ(CountState(S::Run), 3) << "landed and running";
  auto* manager = CharactersManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->PlayersCommonList().size(), 3u);
  Idle(3 * kFramesPerSecond);
  EXPECT_FALSE(wall) << "the broken wall is gone";
  // By now the laser has them: the dead leave the moving list.
  EXPECT_EQ(manager->PlayersCommonList().size(), static_cast<size_t>(CountState(S::Run)));
}

TEST_F(HazardLevel, TheLaserKillsTheWholeSquadWhileItsButtonIsUntouched) {
  Tap(kGateTap);
  Idle(6 * kFramesPerSecond);
  EXPECT_EQ(CountState(S::Dead), 3);
  for (auto& p : squad) EXPECT_LT(p->transform().position().x, 2.2f) << "nobody got past the beam";
  EXPECT_TRUE(laser->laserObject->activeSelf());
  EXPECT_TRUE(splashFrames.empty());
}

TEST_F(HazardLevel, ABallDroppedOnTheButtonSavesTheSquadFromTheBeamButNotFromTheWater) {
  Tap(kBallTap);
  Idle(kFramesPerSecond);
  EXPECT_FALSE(laser->laserObject->activeSelf()) << "the ball fell on the button";
  Tap(kGateTap);
  Idle(8 * kFramesPerSecond);
  EXPECT_EQ(CountState(S::Dead), 0) << "the water never kills";
  // One splash per character's capsule (their trigger volumes are not swallowed).
  ASSERT_EQ(splashFrames.size(), 3u);
  const int lastSplash = splashFrames.back();
  Idle(4 * kFramesPerSecond - (frame - lastSplash) - 6);
  EXPECT_EQ(destroyed.size(), 2u) << "the last one to fall in is still there just before its 4 seconds";
  Idle(12);
  EXPECT_EQ(destroyed.size(), 3u);
  for (auto& p : squad) EXPECT_FALSE(p) << "every drowned character is gone";
  auto* manager = CharactersManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->PlayersCommonList().empty()) << "and no list still holds one";
}

}  // namespace
