// The finish test level on the game's prefabs and the real physics: the squad runs under the
// helicopter, the rope ladder comes down once, every member climbs it into the cabin, and only
// then the level is won and the helicopter leaves.
#include <map>
#include <set>

#include "FinishTestKit.h"
#include "characters/Stair.h"
#include "game/GameC.h"

using namespace finish_test;

namespace {

TEST_F(FinishLevel, TheSquadClimbsTheRopeLadderIntoTheCabinAndOnlyThenTheHelicopterLeaves) {
  GameObject* rope = helicopter->ropeT.Get();
  ASSERT_NE(rope, nullptr);
  Stair* stair = nullptr;
  // If several stairs carry the flag, the last one found is kept.
  for (Stair* s : session.world().FindObjectsOfType<Stair>(true))
    if (s->IsFinishStair) stair = s;
  ASSERT_NE(stair, nullptr) << "the ladder is a finish stair";
  EXPECT_FALSE(rope->activeSelf());
  const std::vector<PlayerCharacter*> squad = Squad();
  ASSERT_EQ(squad.size(), 3u);
  // Read before the squad is released, so the final position can be compared exactly with hover
  // plus the flight offset.
  const Vector3 hover = helicopter->transform().position();

  Release();
  std::vector<float> lengths;                          // while waiting for the squad
  std::map<std::string, std::set<float>> climbDepths;  // z while climbing, per member
  std::map<std::string, float> highest;
  // Frames count from 1, and -1 stands for an event that has not happened.
  int frame = 0, lastAboard = -1, leaves = -1;
  size_t aboard = 0;
  // 960 steps of 1/60 second, which is 16 seconds of play; the lambda samples the state after each
  // step.
  Frames(60 * 16, [&] {
    ++frame;
    if (finished.size() > aboard) aboard = finished.size(), lastAboard = frame;
    if (helicopter->isFlying() && leaves < 0) leaves = frame;
    // Sampling stops at departure because the rope is then pulled in again, which would break the
    // check that its length does not shrink.
    if (rope->activeSelf() && !helicopter->isFlying()) lengths.push_back(rope->transform().localScale().y);
    for (PlayerCharacter* p : squad) {
      if (!p->gameObject()->activeSelf()) continue;
      const Vector3 at = p->transform().position();
      // A set keeps distinct depths, so a size of 1 later proves that z did not change at all
      // during the climb.
      if (p->CurrentState() == CharacterState::Climb) climbDepths[p->gameObject()->name].insert(at.z);
      highest[p->gameObject()->name] = std::max(highest[p->gameObject()->name], at.y);
    }
  });

  ASSERT_EQ(finished.size(), 3u) << "every member is aboard";
  EXPECT_EQ(std::set<std::string>(finished.begin(), finished.end()).size(), finished.size()) << "each once";
  for (PlayerCharacter* p : squad) {
    SCOPED_TRACE(p->gameObject()->name);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    ASSERT_EQ(climbDepths[p->gameObject()->name].size(), 1u) << "climbed on one plane";
    EXPECT_FLOAT_EQ(*climbDepths[p->gameObject()->name].begin(), 2.0f);
    EXPECT_GT(highest[p->gameObject()->name], 2.5f) << "went up the ladder";
  }
  EXPECT_TRUE(stair->tempDatas().empty()) << "the finished left the ladder";
  ASSERT_FALSE(lengths.empty());
  EXPECT_FLOAT_EQ(lengths.front(), 0.0f);
  for (size_t i = 1; i < lengths.size(); ++i) ASSERT_GE(lengths[i], lengths[i - 1]) << "lowered once";
  EXPECT_FLOAT_EQ(lengths.back(), helicopter->ropeMaxScale);

  EXPECT_TRUE(GameC::IsFinished());
  // Both numbers are sampled after the same step, so they are equal only if the helicopter is
  // already flying in the frame the last member boards.
  EXPECT_EQ(leaves, lastAboard) << "the win waits for the last one near, then the helicopter goes at once";
  EXPECT_FALSE(stair->gameObject()->activeSelf());
  EXPECT_FALSE(rope->activeSelf()) << "the ladder is in";
  EXPECT_EQ(helicopter->transform().position(), hover + helicopter->flyMaxOffset);
}

// Each frame of the first 8 seconds is checked for a member climbing a rope shorter than its full
// length. Frames in flight are excluded, since the rope shortens again then.
TEST_F(FinishLevel, TheLadderIsDownBeforeTheFirstMemberReachesIt) {
  GameObject* rope = helicopter->ropeT.Get();
  Release();
  bool climbedEarly = false;
  Frames(60 * 8, [&] {
    for (PlayerCharacter* p : Squad())
      if (p->CurrentState() == CharacterState::Climb && !helicopter->isFlying() &&
          rope->transform().localScale().y < helicopter->ropeMaxScale)
        climbedEarly = true;
  });
  // Needed because climbedEarly would also stay false if nobody came near the ladder.
  EXPECT_TRUE(helicopter->isRopeThrowed());
  EXPECT_FALSE(climbedEarly) << "nobody climbs a ladder still coming down";
}

}  // namespace
