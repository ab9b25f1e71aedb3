// The showcase level (tests/level/showcase), every level element once along one run, played
// headless through a whole session: it loads clean, holds each element, and a tap on the start
// gate lets the waiting squad go.
#include "LevelTestKit.h"
#include "app/Session.h"
#include "camera/CameraController.h"
#include "characters/Stair.h"
#include "effects/VFXManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "level/Bomb.h"
#include "level/Bonus.h"
#include "level/DeathGround.h"
#include "level/DestroyableBlock.h"
#include "level/DestroyableBox.h"
#include "level/ForceConstantZone.h"
#include "level/Laser.h"
#include "level/PlayerRescueZone.h"
#include "level/RunlessZone.h"
#include "level/Teleport.h"
#include "level/Trampoline.h"
#include "squad/PlayerActivator.h"

namespace showcase_test {

constexpr float kShowcaseFrame = 1.0f / 60.0f;
const Vector3 kShowcaseGateTap{-3.0f, 1.7f, -1};  // on the gate wall, higher than the dig reaches

// SetUp starts a session for each test and steps it three frames before looking up the camera. The
// ASSERT lines there are fatal, so when the level fails to start or has no camera the test body
// does not run, and Play can use `camera` without a null check.
class ShowcaseLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionSetup setup;
    setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/tests/level/showcase";
    setup.level = 1;
    std::string error;
    bool badValue = false;
    ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
    for (int i = 0; i < 3; ++i) session.Step(kShowcaseFrame, false, Vector2(0.0f));  // the scene wakes
    camera = session.world().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
  }

  // `point` is a place in the world, projected through the camera again on each held frame, so the
  // press stays on that place even if the camera moves meanwhile.
  void Play(int frames, bool held = false, const Vector3& point = Vector3(0.0f)) {
    for (int i = 0; i < frames; ++i)
      session.Step(kShowcaseFrame, held, held ? Vector2(camera->WorldToScreenPoint(point)) : Vector2(0.0f));
  }
  // Gives handles rather than raw pointers because a character can be removed during later frames;
  // the handle to a removed one then tests false.
  std::vector<Handle<PlayerCharacter>> InState(CharacterState state) {
    std::vector<Handle<PlayerCharacter>> found;
    for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>())
      if (p->CurrentState() == state) found.emplace_back(p);
    return found;
  }
  template <class T>
  size_t Count() {
    return session.world().FindObjectsOfType<T>().size();
  }

  LogCapture log;  // made before the session: the loading's lines count too
  Session session;
  Camera* camera = nullptr;
};

TEST_F(ShowcaseLevel, HoldsEveryElementOnce) {
  // Entry i is compared with entry i of `expected`, so a new element needs its number at the same
  // index there. Index 1, for example, pairs the two walls with 2.
  const std::pair<const char*, size_t> counts[] = {
      {"start gate", Count<PlayerActivator>()},
      {"gate wall and brick wall", Count<DestroyableBlock>()},
      {"updraft and current", Count<ForceConstantZone>()},
      {"no-run zone", Count<RunlessZone>()},
      {"trampoline", Count<Trampoline>()},
      {"teleport", Count<Teleport>()},
      {"rescue cage", Count<PlayerRescueZone>()},
      {"water", Count<DeathGround>()},
      {"laser", Count<Laser>()},
      {"crate", Count<DestroyableBox>()},
      {"bomb", Count<Bomb>()},
      {"stair", Count<Stair>()},
      {"effects manager", Count<VFXManager>()},
      {"camera rig", Count<CameraController>()},
  };
  const size_t expected[] = {1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (size_t i = 0; i < std::size(counts); ++i) EXPECT_EQ(counts[i].second, expected[i]) << counts[i].first;
  EXPECT_GE(Count<Bonus>(), 3u) << "the coins";
  EXPECT_EQ(InState(CharacterState::WaitStart).size(), 3u) << "the squad waits behind the gate";
  EXPECT_EQ(InState(CharacterState::WaitRescue).size(), 1u) << "the cage holds its prisoner";
}

TEST_F(ShowcaseLevel, PlaysWithNoErrorLineAndATapOnTheGateReleasesTheSquad) {
  // Taken before the tap, so the loop below follows these same three characters whatever state
  // they reach.
  std::vector<Handle<PlayerCharacter>> waiting = InState(CharacterState::WaitStart);
  ASSERT_EQ(waiting.size(), 3u);
  Play(30);
  EXPECT_EQ(InState(CharacterState::WaitStart).size(), 3u) << "nobody moves before the tap";
  // Two held frames make the press, and the next call passes held = false, which lets go. Its 240
  // frames are 4 seconds of play.
  Play(2, true, kShowcaseGateTap);
  Play(4 * 60);
  for (auto& p : waiting) {
    if (!p) continue;  // drowned and removed counts as released
    EXPECT_NE(p->CurrentState(), CharacterState::WaitStart) << p->gameObject()->name;
  }
  EXPECT_TRUE(InState(CharacterState::WaitStart).empty());
  // Lines of other levels, such as warnings, do not fail the test.
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace showcase_test
