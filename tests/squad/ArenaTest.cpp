// The arena on plain fixtures: waiting points, re-entry, the nearest opponent, pairing,
// re-pairing after a death with its short random pause, the won and the lost arena, an arena
// without a living enemy, and characters that leave the scene without dying.
#include "SquadTestKit.h"

using namespace books;

namespace {

// Horizontal speed: the push of an approach, whatever gravity does.
float Pace(const PlayerFigure& p) {
  const Vector3 v = p.body->velocity();
  return std::hypot(v.x, v.z);
}

TEST_F(Books, WaitingPointsAreHandedOutInTurnAndAgainFromTheFirst) {
  std::vector<PlayerFigure> squad;
  for (int i = 0; i < 5; ++i) squad.push_back(Standing({float(-i), 0, 0}, S::WaitStart, "P" + std::to_string(i)));
  // No books: nobody decides a fight, so every arrival stays waiting.
  const std::vector<Vector3> offsets = {{-1, 0, 0}, {-2, 0, 0.5f}, {-3, 0, -0.5f}};
  Arena arena = MakeArena({.base = {1, 0, 0}, .offsets = offsets});
  const Vector3 base = arena.base->transform().position();
  const int expected[] = {0, 1, 2, 0, 1};
  for (int i = 0; i < 5; ++i) {
    Enter(arena, squad[size_t(i)]);
    EXPECT_EQ(squad[size_t(i)]->fightWaitPoint(), base + offsets[size_t(expected[i])]) << i;
    EXPECT_EQ(squad[size_t(i)]->CurrentState(), S::WaitFight);
  }
  EXPECT_EQ(arena.zone->curIndex(), 2);
  EXPECT_EQ(arena.zone->players().size(), 5u);
}

TEST_F(Books, ACharacterComingBackIntoTheArenaKeepsItsPointAndIsNotAnnouncedAgain) {
  auto a = Standing({0, 0, 0}, S::WaitStart, "A");
  auto b = Standing({-1, 0, 0}, S::WaitStart, "B");
  int announced = 0;
  Connection onPlayerReachFight = PlayerCharacter::ReachFightAction().Connect([&](PlayerCharacter*) { ++announced; });
  Arena arena = MakeArena({.offsets = {{0, 0, 0}, {-1, 0, 0}}});
  Enter(arena, a);
  const Vector3 point = a->fightWaitPoint();
  arena.volume->TriggerExitActionDetailed.Invoke(*a.capsule);
  Enter(arena, a);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(a->fightWaitPoint(), point);
  EXPECT_EQ(arena.zone->curIndex(), 1);
  Enter(arena, b);
  EXPECT_EQ(b->fightWaitPoint(), arena.base->transform().position() + Vector3(-1, 0, 0)) << "the next point, not a third";
}

TEST_F(Books, TheNearestLivingCandidateWinsAndTheEarlierOfEquallyNearOnes) {
  struct Case {
    std::vector<Vector3> enemies;  // world positions
    std::vector<int> dead;
    int expected;  // index, -1 for none
  };
  const Vector3 from{0, 0, 0};
  const std::vector<Case> cases = {
      {{{3, 0, 0}, {0, 0, 3}}, {}, 0},          // 3 and 3 away: the earlier
      {{{0, 0, 3}, {3, 0, 0}}, {}, 0},
      {{{4, 0, 0}, {0, 3, 0}}, {}, 1},
      {{{1, 0, 0}, {2, 0, 0}}, {0}, 1},         // the nearest is dead
      {{{1, 0, 0}}, {0}, -1},                   // nobody left alive
      {{}, {}, -1},
      {{{20000, 0, 0}, {30000, 0, 0}}, {}, 0},  // none nearer than 9999: the first
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    FreshScene();
    ArenaSetup setup{.position = {0, 0, 0}, .enemies = cases[c].enemies};
    Arena arena = MakeArena(setup);
    for (int d : cases[c].dead) arena.enemies[size_t(d)]->Die();
    CharacterBase* nearest = arena.zone->GetNearestCharacter(from, true);
    EXPECT_EQ(nearest, cases[c].expected < 0 ? nullptr : arena.enemies[size_t(cases[c].expected)].character);
    EXPECT_EQ(arena.zone->GetNearestCharacter(from, false), nullptr) << "nobody has entered";
  }
}

TEST_F(Books, PairingSetsEveryWaitingFighterOnItsNearestOpponentAndLeavesFightersAlone) {
  auto a = Standing({9, 0, 0}, S::WaitStart, "A");
  auto b = Standing({8, 0, 4}, S::WaitStart, "B");
  Manager(3.0f);
  Arena arena = MakeArena({.offsets = {{0, 0, 0}, {0, 0, 4}}, .enemies = {{3, 0, 0}, {3, 0, 4}, {6, 0, 0}}});
  Release();
  Enter(arena, a);
  Enter(arena, b);
  RunUntil([&] { return fightStarts > 0; }, 1.0f);
  ASSERT_TRUE(arena.zone->isFightNow());
  EXPECT_EQ(a->Opponent(), arena.enemies[0].character);
  EXPECT_EQ(b->Opponent(), arena.enemies[1].character);
  // Every enemy takes its nearest arena member; two may share one.
  EXPECT_EQ(arena.enemies[0]->Opponent(), a.character);
  EXPECT_EQ(arena.enemies[1]->Opponent(), b.character);
  EXPECT_EQ(arena.enemies[2]->Opponent(), a.character);
  for (auto& e : arena.enemies) EXPECT_EQ(e->CurrentState(), S::FightWalk);
  arena.zone->StartFight();  // a second announcement pairs only newcomers
  EXPECT_EQ(a->Opponent(), arena.enemies[0].character);
  EXPECT_EQ(arena.enemies[2]->Opponent(), a.character);
}

// Two fighters at enemy 1, a third walking to enemy 2 from afar; enemy 1 dies.
TEST_F(Books, AnEnemysDeathReaimsItsFightersAfterAShortPauseAndAWalkerAtOnce) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreshScene();
    Random::InitState(seed);
    auto left = Standing({11.35f, 0, 0}, S::WaitStart, "Left");
    auto right = Standing({12, 0, 0.65f}, S::WaitStart, "Right");
    auto walker = Standing({20, 0, 0}, S::WaitStart, "Walker");
    Manager(0.0f);
    // Each waits where it stands: the arena's base is at x = 10.
    Arena arena = MakeArena({.offsets = {{1.35f, 0, 0}, {2, 0, 0.65f}, {10, 0, 0}}, .enemies = {{2, 0, 0}, {16, 0, 0}}});
    EnemyFigure& first = arena.enemies[0];
    EnemyFigure& second = arena.enemies[1];
    Release();
    for (auto* p : {&left, &right, &walker}) Enter(arena, *p);
    RunUntil([&] { return fightStarts > 0; }, 1.0f, 0.005f);
    ASSERT_EQ(left->Opponent(), first.character);
    ASSERT_EQ(right->Opponent(), first.character);
    ASSERT_EQ(walker->Opponent(), second.character);
    // The walker is far from its enemy: it is still on its way when the first enemy falls.
    ASSERT_EQ(walker->CurrentState(), S::FightWalk);
    first->Die();
    for (auto* p : {&left, &right, &walker}) {
      EXPECT_EQ((*p)->Opponent(), second.character) << (*p).object->name;
      EXPECT_EQ((*p)->CurrentState(), S::FightWalk);
    }
    EXPECT_GT(Pace(walker), 0.3f) << "re-aimed and pushing at once";
    float leftPause = -1, rightPause = -1;
    const double died = world.time.time;
    RunUntil(
        [&] {
          const float now = static_cast<float>(world.time.time - died);
          if (leftPause < 0 && Pace(left) > 0.3f) leftPause = now;
          if (rightPause < 0 && Pace(right) > 0.3f) rightPause = now;
          return leftPause >= 0 && rightPause >= 0;
        },
        1.0f, 0.005f);
    for (float pause : {leftPause, rightPause}) {
      EXPECT_GE(pause, 0.01f - 1e-4f);
      EXPECT_LE(pause, 0.4f + 0.006f);
    }
  }
}

TEST_F(Books, TheLastEnemysDeathSendsTheFightersOnAndTheCameraBack) {
  auto a = Standing({9, 0, 0}, S::WaitStart, "A");
  auto b = Standing({9, 0, 1}, S::WaitStart, "B");
  CameraController* rig = Rig();
  Manager(3.0f);
  Arena arena = MakeArena({.offsets = {{0, 0, 0}, {0, 0, 1}}, .enemies = {{2, 0, 0}, {2, 0, 1}}});
  Release();
  Enter(arena, a);
  Enter(arena, b);
  RunUntil([&] { return fightStarts > 0; }, 1.0f);
  Steps(10);
  ASSERT_TRUE(rig->isFightNow());
  arena.enemies[0]->Die();
  EXPECT_TRUE(arena.zone->isFightNow()) << "one enemy is left";
  EXPECT_EQ(manager->PlayersInFight().size(), 2u);
  arena.enemies[1]->Die();
  EXPECT_FALSE(arena.zone->isFightNow());
  EXPECT_FALSE(rig->isFightNow()) << "the camera goes back to following";
  EXPECT_TRUE(manager->PlayersInFight().empty());
  EXPECT_EQ(ListsOf(a.character), "moving");
  EXPECT_EQ(ListsOf(b.character), "moving");
  for (auto* p : {a.character, b.character}) EXPECT_NEAR(p->transform().localEulerAngles().y, 90.0f, 0.01f) << "faces +x";
  const float ran = RunUntil([&] { return a->CurrentState() == S::Run && b->CurrentState() == S::Run; }, 1.0f, 0.005f);
  EXPECT_GE(ran, 0.1f - 1e-4f);
  EXPECT_LE(ran, 0.3f + 0.006f);
}

TEST_F(Books, TheLastArenaMembersDeathMakesEveryEnemyDanceTheSameDanceAndLosesTheLevel) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreshScene();
    Random::InitState(seed);
    auto a = Standing({9, 0, 0}, S::WaitStart, "A");
    auto b = Standing({9, 0, 1}, S::WaitStart, "B");
    Standing({-40, 0, 0}, S::WaitStart, "FarBehind");  // alive, but not in the arena
    Game();
    Manager(3.0f);
    Arena arena = MakeArena({.enemies = {{2, 0, 0}, {2, 0, 1}, {3, 0, -1}}});
    for (auto& e : arena.enemies) e->ANIM_COUNT_Fight = 3;
    Release();
    Enter(arena, a);
    Enter(arena, b);
    RunUntil([&] { return fightStarts > 0; }, 1.0f);
    Steps(10);
    a->Die();
    EXPECT_FALSE(arena.zone->isLost());
    EXPECT_TRUE(levelEnds.empty());
    b->Die();
    EXPECT_TRUE(arena.zone->isLost());
    const int variant = arena.enemies[0].animator->GetInteger("Variant");
    for (auto& e : arena.enemies) {
      EXPECT_EQ(e->CurrentState(), S::Dance);
      EXPECT_EQ(e.animator->GetInteger("Variant"), variant) << "one dance for all";
    }
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(levelEnds, std::vector<bool>{false});
    Steps(20);
    for (auto& e : arena.enemies) EXPECT_EQ(e->CurrentState(), S::Dance) << "and keep dancing";
  }
}

TEST_F(Books, ADeathBeforeAnyFightOnlyTakesTheCharacterOffTheArenasList) {
  auto inside = Standing({9, 0, 0}, S::WaitStart, "Inside");
  auto outside = Standing({-20, 0, 0}, S::WaitStart, "Outside");
  auto kept = Standing({-40, 0, 0}, S::WaitStart, "Kept");
  Manager(3.0f);
  Arena arena = MakeArena();
  Release();
  arena.zone->triggerDetector = nullptr;  // nothing more comes in
  Enter(arena, inside);
  // The books started the fight; the arena is not told yet (0.2 s). Both die in a hazard.
  inside->Die();
  outside->Die();
  EXPECT_TRUE(arena.zone->players().empty());
  EXPECT_FALSE(arena.zone->isFightNow());
  EXPECT_FALSE(arena.zone->isLost());
  for (auto& e : arena.enemies) EXPECT_EQ(e->CurrentState(), S::WaitFight);
  EXPECT_EQ(loses, 0) << ListsOf(kept.character);
}

// An arena with no enemy at all, and one whose enemies are all dead when a late member arrives.
TEST_F(Books, AnArenaWithoutALivingEnemySendsItsArrivalsOn) {
  for (bool wonBefore : {false, true}) {
    SCOPED_TRACE(wonBefore ? "after a won fight" : "no enemy at all");
    FreshScene();
    auto first = Standing({9, 0, 0}, S::WaitStart, "First");
    auto late = Standing({-20, 0, 0}, S::WaitStart, "Late");
    CameraController* rig = Rig();
    Manager(3.0f);
    ArenaSetup setup;
    if (!wonBefore) setup.enemies.clear();
    Arena arena = MakeArena(setup);
    Release();
    Enter(arena, first);
    RunUntil([&] { return fightStarts > 0; }, 1.0f);
    if (wonBefore) {
      ASSERT_TRUE(arena.zone->isFightNow());
      arena.enemies[0]->Die();
    }
    EXPECT_EQ(ListsOf(first.character), "moving");
    EXPECT_FALSE(rig->isFightNow());
    EXPECT_FALSE(arena.zone->isFightNow());
    Enter(arena, late);
    EXPECT_EQ(ListsOf(late.character), "moving") << "through the fight list and straight out";
    EXPECT_EQ(late->Opponent(), nullptr);
    EXPECT_FALSE(late->RunToFightPointRoutineHandle().IsRunning()) << "no walk to a waiting point";
    EXPECT_FALSE(rig->isFightNow());
    EXPECT_NEAR(late->transform().localEulerAngles().y, 90.0f, 0.01f);
    const float ran = RunUntil([&] { return late->CurrentState() == S::Run; }, 1.0f, 0.005f);
    EXPECT_LE(ran, 0.3f + 0.006f);
    EXPECT_EQ(first->CurrentState(), S::Run);
  }
}

// Removed from the scene without dying during the fight (the water): the arena books it as a
// death on the next frame.
TEST_F(Books, AFighterGoneWithoutDyingIsForgottenAndTheLastOneGoneDecidesTheArena) {
  for (bool enemyGoes : {true, false}) {
    SCOPED_TRACE(enemyGoes ? "the last enemy goes" : "the last member goes");
    FreshScene();
    auto a = Standing({9, 0, 0}, S::WaitStart, "A");
    Game();
    CameraController* rig = Rig();
    Manager(3.0f);
    Arena arena = MakeArena({.enemies = {{2, 0, 0}, {2, 0, 1}}});
    Release();
    Enter(arena, a);
    RunUntil([&] { return fightStarts > 0; }, 1.0f);
    Steps(5);
    if (enemyGoes) {
      arena.enemies[0]->Die();
      world.Destroy(arena.enemies[1].object);
    } else {
      world.Destroy(a.object);
    }
    Steps(2);
    if (enemyGoes) {
      EXPECT_TRUE(arena.zone->Enemies.empty());
      EXPECT_FALSE(arena.zone->isFightNow()) << "won";
      EXPECT_FALSE(rig->isFightNow());
      EXPECT_EQ(ListsOf(a.character), "moving");
    } else {
      EXPECT_TRUE(arena.zone->players().empty());
      EXPECT_TRUE(arena.zone->isLost());
      for (auto& e : arena.enemies) EXPECT_EQ(e->CurrentState(), S::Dance);
      EXPECT_EQ(levelEnds, std::vector<bool>{false});
    }
  }
}

// A crowded fight shoves fighters sideways; off the floor's edge they would fall, still alive,
// and the fight (or the run after it) would wait for them for ever.
TEST_F(Books, AFighterShovedSidewaysIsHeldInTheArenasLaneWhileTheFightRuns) {
  for (bool shoveEnemy : {false, true}) {
    for (float push : {12.0f, -12.0f}) {
      SCOPED_TRACE(std::string(shoveEnemy ? "enemy" : "player") + " pushed " + std::to_string(push));
      FreshScene();
      auto a = Standing({9, 0, 0}, S::WaitStart, "A");
      Manager(3.0f);
      Arena arena = MakeArena({.position = {10, 0, 0.5f}, .enemies = {{3, 0, 0}}});
      Release();
      Enter(arena, a);
      RunUntil([&] { return fightStarts > 0; }, 1.0f);
      Steps(2);
      ASSERT_TRUE(arena.zone->isFightNow());
      Rigidbody* body = shoveEnemy ? arena.enemies[0].body : a.body;
      CharacterBase* shoved = shoveEnemy ? static_cast<CharacterBase*>(arena.enemies[0].character) : a.character;
      float widest = 0.0f;
      for (int i = 0; i < 30; ++i) {
        const Vector3 v = body->velocity();
        body->SetVelocity({v.x, v.y, push});
        Steps(1);
        widest = std::max(widest, std::abs(shoved->transform().position().z - 0.5f));
      }
      // Held before each physics step: one step's shove may show past the edge.
      EXPECT_LE(widest, arena.zone->laneHalfDepth + std::abs(push) * Time::fixedDeltaTime() + 0.01f);
      EXPECT_GT(widest, arena.zone->laneHalfDepth - 0.05f) << "held at the lane's edge, not put back in the middle";
    }
  }
}

}  // namespace
