// Headless runs on real physics and real diggable ground: a released squad runs, falls through a
// dug hole and runs on without ever overlapping; a stair carries a file of climbers; a fight is
// traded blow by blow to the end.
#include "CharactersTestKit.h"
#include "squad/CharactersManager.h"
#include "squad/PlayerActivator.h"

using namespace chartest;

namespace {

using S = CharacterState;
using Scenario = CharacterWorld;

// Smallest distance between two capsule centres of the squad, in the x-y plane.
template <class Squad>
float ClosestPair(const Squad& squad) {
  // A squad of fewer than two has no pair and yields 1e9, which passes a lower-bound check.
  float best = 1e9f;
  for (size_t i = 0; i < squad.size(); ++i)
    for (size_t j = i + 1; j < squad.size(); ++j) {
      // Depth is dropped, so two figures at the same x and y count as overlapping even when their
      // z differs.
      Vector3 d = squad[i].object->transform().position() - squad[j].object->transform().position();
      best = std::min(best, Math::Magnitude(Vector3(d.x, d.y, 0)));
    }
  return best;
}

TEST_F(Scenario, AReleasedSquadRunsAlongABlockThroughADugHoleAndLandsRunning) {
  Block(-4, 12, -1, 0);   // the upper block: top at y = 0
  Block(-4, 40, -5, -3);  // the lower one, two units below the upper block's underside
  auto squad = SquadOf(5, 0, 0.3f);
  // The squad exists before the manager does, and the manager lists all five as waiting before a
  // single step has run.
  auto* manager = GameObject::Create("CharactersManager")->AddComponent<CharactersManager>();
  ASSERT_EQ(manager->PlayersWaitOnStart().size(), 5u);
  Steps(30);
  for (auto& f : squad) EXPECT_EQ(f->CurrentState(), S::WaitStart) << "nobody moves before the gate opens";
  // Destroying the activator is the release: no other call is made before the squad is expected to
  // run.
  GameObject::Create("Gate")->AddComponent<PlayerActivator>()->DestroyThis();

  // Falling is over by the final check, so the states are gathered after every step and looked up
  // at the end.
  std::vector<std::set<S>> seen(squad.size());
  float closest = 1e9f;
  // Both calls feed the same seen and closest, so the overlap check covers the run-up as well as
  // the fall and the landing.
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      for (size_t k = 0; k < squad.size(); ++k) seen[k].insert(squad[k]->CurrentState());
      closest = std::min(closest, ClosestPair(squad));
    }
  };
  run(60);
  for (auto& f : squad) {
    EXPECT_EQ(f->CurrentState(), S::Run);
    EXPECT_GT(f.body->velocity().x, 0.5f) << f.object->name;
  }
  const float leaderX = squad[0].object->transform().position().x;
  EXPECT_GT(leaderX, 1.5f);

  // Dig a slot right through the upper block just ahead of the leader.
  Ground* upper = World::Current().FindObjectOfType<Ground>();
  const float holeX = leaderX + 1.2f;
  // Three presses at y = -0.2, -0.5 and -0.8 cut through the block, which is one unit thick.
  for (float y = -0.2f; y >= -0.8f; y -= 0.3f) upper->PressNow({holeX, y, -0.5f}, 0.9f);
  run(250);  // a follower may land on another's head in the pit and slide off
  for (size_t k = 0; k < squad.size(); ++k) {
    EXPECT_TRUE(seen[k].count(S::Fall)) << squad[k].object->name << " passed Fall";
    EXPECT_EQ(squad[k]->CurrentState(), S::Run) << squad[k].object->name << " at "
                                                 << squad[k].object->transform().position().x << ", "
                                                 << squad[k].object->transform().position().y;
  }
  const Vector3 leader = squad[0].object->transform().position();
  EXPECT_NEAR(leader.y, -3.0f, 0.1f) << "landed on the lower block";
  EXPECT_GT(leader.x, holeX + 1.0f) << "and ran on in +x";
  EXPECT_GE(closest, 0.45f) << "no two squad members overlap (capsule radius 0.25)";
  for (auto& f : squad) EXPECT_NEAR(f.object->transform().position().z, 0.0f, 0.05f);
}

TEST_F(Scenario, SquadMembersHoldBackBehindASlowerLeader) {
  Floor(-6, 30);
  auto squad = SquadOf(4, 0, 0, 0.9f);
  squad[0]->maxVelocity = 1.0f;  // a slow leader
  // There is no manager or gate here, so the test starts each figure itself and lets it pass from
  // Fall into Run.
  for (auto& f : squad) {
    f->Initiate();
    f->SetCurrentState(S::Fall);
  }
  float closest = 1e9f;
  int heldSteps = 0;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    closest = std::min(closest, ClosestPair(squad));
    // The flag adds 1 for each step in which the second figure is held back.
    heldSteps += squad[1]->isRunBlockedByOtherPlayer();
  }
  EXPECT_GT(heldSteps, 50) << "the second one waits behind the leader much of the time";
  // Capsules of radius 0.25 touch at 0.5 between centres, so 0.45 leaves 0.05 for contact give.
  EXPECT_GE(closest, 0.45f);
  for (size_t k = 1; k < squad.size(); ++k)
    EXPECT_LT(squad[k].object->transform().position().x, squad[k - 1].object->transform().position().x)
        << "the file keeps its order";
}

TEST_F(Scenario, AStairLiftsThreeRunnersInFileAtLeastOneAndAHalfApart) {
  Floor(-8, 12);  // the foot
  GameObject* wall = Floor(1.3f, 40, 4);  // the top of a wall 4 units high: the climbers end on it
  // Position and size together span x from 1.3 to 40 (centre 20.65, width 38.7) and y from 0 to 4.
  wall->transform().SetPosition({20.65f, 2, 0});
  wall->GetComponent<BoxCollider>()->SetSize({38.7f, 4, 2});
  GameObject* root = GameObject::Create("Stair");
  GameObject* in = GameObject::Create("In");
  in->transform().SetPosition({1.2f, 0, 0});
  GameObject* out = GameObject::Create("Out");
  // The exit is 0.5 past the wall's face at x = 1.3 and 0.1 above its top, so a climber is let go
  // over the wall.
  out->transform().SetPosition({1.8f, 4.1f, 0});
  GameObject* volume = GameObject::Create("StairVolume");
  volume->layer = kDetector;
  // The trigger covers x from 0.85 to 1.15 and y from 0 to 1.2, so a runner enters it before
  // reaching the wall at 1.3.
  volume->transform().SetPosition({1.0f, 0.6f, 0});
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetSize({0.3f, 1.2f, 2});
  box->SetIsTrigger(true);
  auto* detector = volume->AddComponent<TriggerDetector>();
  // The mask holds one bit per layer, hence the shift by the layer's index.
  detector->wishListLayerMask = 1 << kPlayer;
  // The root is inactive while the Stair is added, so the stair first becomes active with its
  // detector and both points set.
  root->SetActive(false);
  auto* stair = root->AddComponent<Stair>();
  stair->triggerDetector = detector;
  stair->pointIn = in;
  stair->pointOut = out;
  root->SetActive(true);

  auto squad = SquadOf(3, -1, 0, 1.0f);
  for (auto& f : squad) {
    f->Initiate();
    f->SetCurrentState(S::Fall);
  }
  // A flag stays set once its figure has climbed, which tells running at the top from running at
  // the foot.
  std::vector<int> climbed(squad.size(), 0);
  float minGap = 1e9f;
  for (int i = 0, after = 0; i < 800 && after < 20; ++i) {
    Steps(1);
    // Counts steps the last runner spends running after its climb; 20 of them end the loop, and
    // 800 steps are the cap.
    after += climbed[2] && squad[2]->CurrentState() == S::Run;
    for (size_t a = 0; a < squad.size(); ++a) {
      if (squad[a]->CurrentState() == S::Climb) climbed[a] = 1;
      // The gap is the height difference, taken only while both figures of a pair are climbing.
      for (size_t b = a + 1; b < squad.size(); ++b)
        if (squad[a]->CurrentState() == S::Climb && squad[b]->CurrentState() == S::Climb)
          minGap = std::min(minGap, std::fabs(squad[a].object->transform().position().y -
                                              squad[b].object->transform().position().y));
    }
  }
  for (size_t k = 0; k < squad.size(); ++k) {
    EXPECT_TRUE(climbed[k]) << squad[k].object->name;
    EXPECT_EQ(squad[k]->CurrentState(), S::Run) << squad[k].object->name;
    EXPECT_NEAR(squad[k].object->transform().position().y, 4.0f, 0.1f) << "runs on at the top";
    EXPECT_GT(squad[k].object->transform().position().x, 2.0f);
  }
  EXPECT_GE(minGap, 1.5f - 1e-3f);
  // If no two had climbed together, minGap would still be 1e9 and pass the check above, so this
  // upper bound is needed.
  EXPECT_LT(minGap, 1.7f) << "they did climb together";
  EXPECT_TRUE(stair->tempDatas().empty());
}

TEST_F(Scenario, TwoFightersTradeBlowsUntilOneDies) {
  Floor(-10, 10);
  auto hero = Player({.position = {-2, 0, 0}});
  auto foe = Enemy({.position = {2, 0, 0}});
  hero->Initiate();
  foe->Initiate();
  hero->SetOpponent(foe.character);
  foe->SetOpponent(hero.character);
  hero->StartFight(0);
  foe->StartFight(0);
  // Both death signals raise one counter, so the later check for 1 also rules out both fighters
  // dying.
  int deaths = 0;
  Connection onPlayerDeath = PlayerCharacter::DeathAction().Connect([&](PlayerCharacter*) { ++deaths; });
  Connection onEnemyDeath = EnemyCharacter::DeathAction().Connect([&](EnemyCharacter*) { ++deaths; });
  // The fight clips land a blow every 0.6-0.9 s; the hero's clip is a little quicker here.
  float heroClock = 0, foeClock = 0;
  int steps = 0;
  for (; steps < 1000 && deaths == 0; ++steps) {
    Steps(1);
    // The clock advances only in Fight, so the walk up does not count. If both start fighting
    // together, the hero strikes at about 0.6, 1.2 and 1.8 s and the enemy at 0.8 and 1.6 s, so
    // the hero's third blow comes before the enemy's third at 2.4 s.
    if (hero->CurrentState() == S::Fight && (heroClock += kStep) >= 0.6f) {
      heroClock = 0;
      // The test calls the animation's blow method directly, so the timing comes from these clocks
      // and not from a clip.
      hero->AnimationPoint_RightPunch();
    }
    if (foe->CurrentState() == S::Fight && (foeClock += kStep) >= 0.8f) {
      foeClock = 0;
      foe->AnimationPoint_LeftPunch();
    }
  }
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(foe->IsDead());
  EXPECT_EQ(hero->Health(), 1) << "the enemy landed two blows first";
  EXPECT_EQ(hero->CurrentState(), S::Fight);
  // The difference is signed: the enemy started on the +x side.
  const float gap = foe.object->transform().position().x - hero.object->transform().position().x;
  EXPECT_LE(gap, hero->fightRange + 0.1f) << "they met within reach";
  // A turn of 90 degrees about y faces +x, where the enemy stands.
  EXPECT_NEAR(hero.object->transform().localEulerAngles().y, 90.0f, 1.0f) << "facing the opponent";
}

}  // namespace
