// The test levels (tests/characters/data) played headless through a whole session, with the
// game's prefabs: the start gate tapped open, a hole dug by holding a finger on the block.
#include "CharactersTestKit.h"
#include "app/Session.h"
#include "app/TestLevelSession.h"
#include "engine/Camera.h"

namespace {

using S = CharacterState;
constexpr float kFrame = 1.0f / 60.0f;

// Drives one Session frame by frame and keeps evidence as it goes: the states each squad member
// was seen in and the closest any two came. A test can then check what happened between its own
// assertions.
class TestLevel : public ::testing::Test {
 protected:
  void Open(int level) {
    ASSERT_TRUE(harness::StartTestLevel(session, "tests/characters/data", level));
    // These frames run before camera and squad are filled. That works because an unheld frame
    // projects no point and an empty squad records nothing.
    Idle(3);
    camera = session.world().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>()) squad.push_back(p);
    // Leader first: the levels place the squad in a file along -x.
    std::sort(squad.begin(), squad.end(), [](PlayerCharacter* a, PlayerCharacter* b) {
      return a->transform().position().x > b->transform().position().x;
    });
  }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Frame(false, Vector3(0.0f));
  }
  // Holds the finger over a world point on the blocks' face plane (z = -1) for `frames` frames.
  void Hold(const Vector3& point, int frames) {
    for (int i = 0; i < frames; ++i) Frame(true, point);
  }
  void Frame(bool held, const Vector3& point) {
    session.Step(kFrame, held, held ? Vector2(camera->WorldToScreenPoint(point)) : Vector2(0.0f));
    for (size_t k = 0; k < squad.size(); ++k) seen[k].insert(squad[k]->CurrentState());
    for (size_t a = 0; a < squad.size(); ++a)
      for (size_t b = a + 1; b < squad.size(); ++b) {
        // Depth is left out, so two members at the same x and y count as touching whatever their
        // z.
        Vector3 d = squad[a]->transform().position() - squad[b]->transform().position();
        closest = std::min(closest, Math::Magnitude(Vector3(d.x, d.y, 0)));
      }
  }

  Session session;
  Camera* camera = nullptr;
  std::vector<PlayerCharacter*> squad;
  // Indexed like squad, so a level opened here may hold at most eight squad members.
  std::set<S> seen[8];
  float closest = 1e9f;
};

TEST_F(TestLevel, ATapOnTheGateReleasesTheSquadWhichFallsThroughADugHoleAndRunsOn) {
  Open(1);  // levels/run.json
  ASSERT_EQ(squad.size(), 5u);
  Idle(30);
  for (auto* p : squad) EXPECT_EQ(p->CurrentState(), S::WaitStart);
  Hold({0.6f, 0.75f, -1}, 2);  // the gate post
  Idle(60);
  for (auto* p : squad) EXPECT_EQ(p->CurrentState(), S::Run) << p->gameObject()->name;
  const float leaderX = squad[0]->transform().position().x;
  EXPECT_GT(leaderX, 1.5f);
  ASSERT_NE(VFXManager::Instance(), nullptr);
  EXPECT_GE(VFXManager::Instance()->runRequests().count, 5u) << "the run clip's footfalls raise dust";
  // States seen before the dig are dropped, so a Fall found below must come from after it. closest
  // is kept and spans the whole session.
  for (auto& s : seen) s.clear();
  // The hole lies 2 units ahead of the front member, so the whole file still has to cross it.
  const float holeX = leaderX + 2.0f;
  const long before = session.GroundTriangleCount();
  Hold({holeX, -0.5f, -1}, 20);
  EXPECT_NE(session.GroundTriangleCount(), before) << "the finger dug";
  // With the 20 frames of digging this makes 300 frames, 5 s, for the last member to reach the
  // hole, drop and run clear.
  Idle(280);
  for (size_t k = 0; k < squad.size(); ++k) {
    EXPECT_TRUE(seen[k].count(S::Fall)) << squad[k]->gameObject()->name << " fell through the hole";
    EXPECT_EQ(squad[k]->CurrentState(), S::Run) << squad[k]->gameObject()->name;
    EXPECT_NEAR(squad[k]->transform().position().y, -3.5f, 0.1f) << "on the lower block";
    EXPECT_GT(squad[k]->transform().position().x, holeX + 0.5f) << "and running on past the hole";
  }
  EXPECT_GE(closest, 0.45f) << "no two squad members overlap";
}

TEST_F(TestLevel, TheLadderCarriesThreeRunnersUpTheWallInFile) {
  Open(2);  // levels/stair.json
  ASSERT_EQ(squad.size(), 3u);
  Hold({-2.6f, 0.75f, -1}, 2);
  float minGap = 1e9f;
  for (int i = 0; i < 500; ++i) {
    // One frame at a time, so the ladder gap is sampled on each of the 500 frames, about 8.3 s.
    // Pairs that are not both climbing are skipped, as their height difference says nothing about
    // spacing on the ladder.
    Idle(1);
    for (size_t a = 0; a < squad.size(); ++a)
      for (size_t b = a + 1; b < squad.size(); ++b)
        if (squad[a]->CurrentState() == S::Climb && squad[b]->CurrentState() == S::Climb)
          minGap = std::min(minGap, std::fabs(squad[a]->transform().position().y - squad[b]->transform().position().y));
  }
  for (size_t k = 0; k < squad.size(); ++k) {
    EXPECT_TRUE(seen[k].count(S::Climb)) << squad[k]->gameObject()->name;
    EXPECT_EQ(squad[k]->CurrentState(), S::Run);
    EXPECT_NEAR(squad[k]->transform().position().y, 4.0f, 0.1f) << "running on the wall's top";
  }
  EXPECT_GE(minGap, 1.5f - 1e-3f);
  EXPECT_GE(closest, 0.45f);
}

}  // namespace
