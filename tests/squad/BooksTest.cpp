// The squad's books on plain fixtures: sorting at creation, the gate, freeing, the fight's and
// the win's hold-back in the x-y plane, the 0.2 s fight start, late arrivals, deaths and the
// characters that leave the scene without dying, and the camera's leader.
#include "SquadTestKit.h"

using namespace books;

namespace {

// Indices in the table are scene order, so {2, 1, 0} means the figure made last heads the list. In
// the third case the Run figure belongs to neither list and costs exactly one logged error, while
// the WaitStart one beside it is still sorted.
TEST_F(Books, CreationSortsEveryCharacterByItsStartStateLastFirst) {
  struct Case {
    std::vector<S> starts;
    std::vector<int> onStart, trapped;  // indices into starts, in list order
    bool allFreed;
    int errors;
  };
  const std::vector<Case> cases = {
      {{S::WaitStart, S::WaitStart, S::WaitStart}, {2, 1, 0}, {}, true, 0},
      {{S::WaitStart, S::WaitRescue, S::WaitStart, S::WaitRescue}, {2, 0}, {3, 1}, false, 0},
      {{S::Run, S::WaitStart}, {1}, {}, true, 1},
      {{S::WaitRescue}, {}, {0}, false, 0},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    FreshScene();
    std::vector<PlayerFigure> figures;
    for (size_t i = 0; i < cases[c].starts.size(); ++i)
      figures.push_back(Standing({float(i), 0, 0}, cases[c].starts[i], "P" + std::to_string(i)));
    // The game controller has to exist before the books do: isAllRescue is read straight after
    // they are created, with no frame in between that could bring it up to date.
    Game();
    // Capturing begins only here, so that the errors counted are those of the sorting and not of
    // the figures' set-up.
    LogCapture log;
    Manager();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), cases[c].errors);
    EXPECT_TRUE(manager->PlayersNotSorted().empty());
    auto expectList = [&](const CharactersManager::PlayerList& list, const std::vector<int>& want) {
      // A failed ASSERT returns from this lambda only. That keeps list[k] in range in the loop
      // below, while the case still goes on to its other checks.
      ASSERT_EQ(list.size(), want.size());
      for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(list[k].Get(), figures[size_t(want[k])].character) << k;
    };
    expectList(manager->PlayersWaitOnStart(), cases[c].onStart);
    expectList(manager->PlayersWaitRescue(), cases[c].trapped);
    EXPECT_EQ(game->isAllRescue(), cases[c].allFreed) << "a level without trapped characters counts as all freed";
    // The gate walks the start list from its end too, so the moving list is in scene order again.
    Release();
    // Reversing the expected start list gives the release order: in the second case {2, 0} becomes
    // {0, 2}, and the trapped 1 and 3 stay out of it.
    std::vector<int> released(cases[c].onStart.rbegin(), cases[c].onStart.rend());
    expectList(manager->PlayersCommonList(), released);
    for (int i : released) EXPECT_EQ(figures[size_t(i)]->CurrentState(), S::Fall);
    Release();
    EXPECT_EQ(manager->PlayersCommonList().size(), released.size()) << "a second opening finds nobody";
  }
}

// No frame is run between a RescueMe and the checks after it, so the list change, the all-freed
// flag and the effect request must all happen inside that call. With two trapped characters the
// flag may turn only on the second one.
TEST_F(Books, FreeingTheLastTrappedCharacterCountsAllAsFreed) {
  auto a = Standing({0, 0, 0}, S::WaitRescue, "A");
  auto b = Standing({3, 0, 0}, S::WaitRescue, "B");
  Game();
  Manager();
  EXPECT_FALSE(game->isAllRescue());
  a->RescueMe(S::Run);
  EXPECT_EQ(ListsOf(a.character), "moving");
  EXPECT_FALSE(game->isAllRescue());
  // The count is asserted and not just expected because recent.back() on the next line needs at
  // least one request.
  ASSERT_EQ(vfx->rescuePlayerRequests().count, 1u);
  EXPECT_EQ(vfx->rescuePlayerRequests().recent.back(), a.object->transform().position());
  b->RescueMe(S::Run);
  EXPECT_EQ(ListsOf(b.character), "moving");
  EXPECT_TRUE(game->isAllRescue());
}

// The arena stands at x = 10; one member (freed from a trap, so moving) arrives, another is
// somewhere else in some state.
TEST_F(Books, OnlyAMovingCharacterNearTheArenaInTheXYPlaneHoldsTheFightBack) {
  // The arena is at (10, 0, 0) and the limit is 3, so (10, 0, 9) measures 0 in the plane and
  // holds, (10, 2.9, 0) measures 2.9 and holds, and (6.5, 0, 0) measures 3.5 and does not. At
  // exactly 3 the fight goes ahead, so the comparison is strict.
  struct Case {
    Vector3 other;
    S start;
    bool held;
  };
  const std::vector<Case> cases = {
      {{8, 0, 0}, S::WaitStart, true},
      {{10, 0, 9}, S::WaitStart, true},     // right behind in depth: depth is ignored
      {{10, 2.9f, 0}, S::WaitStart, true},  // above
      {{7, 0, 0}, S::WaitStart, false},     // exactly maxDToNotFight away
      {{6.5f, 0, 0}, S::WaitStart, false},
      {{10, 3.5f, 0}, S::WaitStart, false},
      {{9, 0, 0}, S::WaitRescue, false},    // trapped
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    FreshScene();
    // The arrival starts trapped so that the gate leaves it alone and Other is the only one the
    // gate can set moving. It stands 1 unit from the arena itself, but entering takes it off the
    // moving list, so it cannot hold back its own fight.
    auto arrival = Standing({9, 0, 0}, S::WaitRescue, "Arrival");
    Standing(cases[c].other, cases[c].start, "Other");
    CameraController* rig = Rig();
    Manager(3.0f);
    Arena arena = MakeArena();
    Release();
    arrival->RescueMe(S::Run);
    Enter(arena, arrival);
    EXPECT_EQ(ListsOf(arrival.character), "ready");
    EXPECT_EQ(manager->isFightStarted(), !cases[c].held);
    EXPECT_EQ(rig->isFightNow(), !cases[c].held) << "the camera switches the moment the fight is decided";
    EXPECT_EQ(fightStarts, 0) << "the squad is put into the fight 0.2 s later";
  }
}

// Waiting is only 1 unit from the arena, well inside the limit of 3, but Release is never called.
// It stays on the start list, and only the moving list is searched for characters to wait for.
TEST_F(Books, ACharacterStillAtTheStartHoldsNothingBack) {
  auto waiting = Standing({9, 0, 0}, S::WaitStart, "Waiting");
  auto arrival = Standing({8, 0, 0}, S::WaitRescue, "Arrival");
  Manager(3.0f);
  Arena arena = MakeArena();
  arrival->RescueMe(S::Run);
  Enter(arena, arrival);
  EXPECT_TRUE(manager->isFightStarted());
  EXPECT_EQ(ListsOf(waiting.character), "start");
}

TEST_F(Books, TheFightStartsAFifthOfASecondAfterTheLastNearbyArrival) {
  auto first = Standing({9, 0, 0}, S::WaitStart, "First");
  auto last = Standing({8, 0, 0}, S::WaitStart, "Last");
  CameraController* rig = Rig();
  Manager(3.0f);
  Arena arena = MakeArena({.enemies = {{2, 0, 0}, {3, 0, 1}}});
  Release();
  Enter(arena, first);
  EXPECT_FALSE(manager->isFightStarted()) << "Last is 2 units away and still moving";
  // This tenth of a second separates the two arrivals. If the delay ran from the first one, the
  // wait measured below would come out near 0.1 and not 0.2.
  world.Frame(0.1f);
  Enter(arena, last);
  EXPECT_TRUE(manager->isFightStarted());
  EXPECT_TRUE(rig->isFightNow());
  // Frames of 0.01 s bound the error: the start can be seen at most about one frame late, which
  // the tolerance of 0.011 covers with a little room for rounding.
  const float waited = RunUntil([&] { return fightStarts > 0; }, 1.0f, 0.01f);
  EXPECT_NEAR(waited, 0.2f, 0.011f);
  EXPECT_EQ(fightStarts, 1);
  // Walked from the end of the waiting list: the fighting list is in reverse order of arrival.
  ASSERT_EQ(manager->PlayersInFight().size(), 2u);
  EXPECT_EQ(manager->PlayersInFight()[0].Get(), last.character);
  EXPECT_EQ(manager->PlayersInFight()[1].Get(), first.character);
  EXPECT_TRUE(manager->PlayersReadyToFight().empty());
  // Either fighting state is accepted, since a fighter may still be walking to its opponent or
  // already be in reach of it.
  for (auto* p : {first.character, last.character}) {
    EXPECT_NE(p->Opponent(), nullptr) << "the arena paired it";
    EXPECT_TRUE(p->CurrentState() == S::FightWalk || p->CurrentState() == S::Fight);
  }
}

// Late is 30 units from the arena against a limit of 3, so First's arrival alone decides the
// fight. Late then enters after StartFightAction has been raised, which is the path without the
// 0.2 s delay.
TEST_F(Books, ALateArrivalJoinsTheRunningFightAtOnce) {
  auto first = Standing({9, 0, 0}, S::WaitStart, "First");
  auto late = Standing({-20, 0, 0}, S::WaitStart, "Late");  // far behind: not waited for
  Manager(3.0f);
  Arena arena = MakeArena({.enemies = {{2, 0, 0}, {4, 0, 0}}});
  Release();
  Enter(arena, first);
  RunUntil([&] { return fightStarts > 0; }, 1.0f);
  ASSERT_EQ(fightStarts, 1);
  CharacterBase* firstOpponent = first->Opponent();
  ASSERT_NE(firstOpponent, nullptr);
  Steps(5);
  // First may be walking or already fighting by now, so its state is recorded and compared with
  // itself, not with a fixed value.
  const S firstState = first->CurrentState();
  Enter(arena, late);
  // No frame runs after Enter, so the second announcement, the list change and the pairing must
  // all happen within the arrival itself.
  EXPECT_EQ(fightStarts, 2) << "announced again at once";
  EXPECT_EQ(ListsOf(late.character), "fight");
  EXPECT_EQ(manager->PlayersInFight().size(), 2u);
  EXPECT_NE(late->Opponent(), nullptr);
  EXPECT_EQ(late->CurrentState(), S::FightWalk);
  EXPECT_EQ(first->Opponent(), firstOpponent) << "a fighter already at it is left alone";
  EXPECT_EQ(first->CurrentState(), firstState);
}

// The helicopter is at x = 20 with a limit of 3. A finishes while B still moves 0.5 away, so the
// first finish never wins; whether B's does depends on Third alone. For example, x = 18 is 2 away
// and holds, 16.5 is 3.5 away and does not.
TEST_F(Books, TheWinWaitsForAMovingCharacterNearTheHelicopterInTheXYPlane) {
  struct Case {
    Vector3 third;
    bool held;
  };
  const std::vector<Case> cases = {
      {{18, 0, 0}, true},
      {{20, 0, 7}, true},  // depth is ignored
      {{16.5f, 0, 0}, false},
      {{17, 0, 0}, false},  // exactly maxDToNotFinish away
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    FreshScene();
    auto a = Standing({19, 0, 0}, S::WaitStart, "A");
    auto b = Standing({19.5f, 0, 0}, S::WaitStart, "B");
    auto third = Standing(cases[c].third, S::WaitStart, "Third");
    FinishAt({20, 0, 0});
    Manager(3.0f, 3.0f);
    Release();
    a->ReachFinish();
    EXPECT_EQ(ListsOf(a.character), "finished");
    b->ReachFinish();
    EXPECT_EQ(wins, cases[c].held ? 0 : 1) << "A waited for B; B's arrival wins unless Third is near";
    third->ReachFinish();
    // Only a lower bound, because in the cases that were not held the win has already been
    // announced once before Third finishes.
    EXPECT_GE(wins, 1);
    EXPECT_EQ(loses, 0);
  }
}

// The second row shows that a trapped character does not keep the level alive: three die, one is
// still trapped, and the level is lost. In the first row two finished characters are enough to
// prevent the loss.
TEST_F(Books, ADeathLosesTheLevelOnlyWhenNobodyIsLeftMovingWaitingFightingOrFinished) {
  struct Case {
    const char* what;
    int moving, trapped, finished, killed;
    bool lost;
  };
  const std::vector<Case> cases = {
      {"the last moving one dies while others are finished", 1, 0, 2, 1, false},
      {"every started one dies while one is still trapped", 3, 1, 0, 3, true},
      {"one of two moving ones dies", 2, 0, 0, 1, false},
      {"both moving ones die", 2, 0, 0, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshScene();
    std::vector<PlayerFigure> moving, finished;
    for (int i = 0; i < c.moving; ++i) moving.push_back(Standing({float(i), 0, 0}, S::WaitStart, "M" + std::to_string(i)));
    for (int i = 0; i < c.finished; ++i) finished.push_back(Standing({30.0f + float(i), 0, 0}, S::WaitStart, "F" + std::to_string(i)));
    for (int i = 0; i < c.trapped; ++i) Standing({-10.0f - float(i), 0, 0}, S::WaitRescue, "T" + std::to_string(i));
    FinishAt({50, 0, 0});
    Manager();
    Release();
    for (auto& f : finished) f->ReachFinish();
    // The moving figures stand at x = 0 to 2, far from the helicopter at 50, so finishing can
    // already have raised the win. Keeping the count here lets the last check see only what the
    // deaths add.
    const int winsBefore = wins;
    for (int i = 0; i < c.killed; ++i) {
      moving[size_t(i)]->Die();
      EXPECT_EQ(ListsOf(moving[size_t(i)].character), "none");
    }
    EXPECT_EQ(loses, c.lost ? 1 : 0);
    // Holds only for the first row, where the last moving member dies after two have finished, so
    // that the death itself must announce the win.
    if (c.finished > 0 && c.killed == c.moving) {
      EXPECT_GT(wins, winsBefore) << "nobody is left for the win to wait for";
    }
  }
}

// Near is 2 units from the arena and is all that holds First back. Nobody else arrives afterwards,
// so the death itself must make the books decide the fight again; otherwise First would wait
// forever.
TEST_F(Books, ADeathNearTheArenaLetsTheWaitingFightStart) {
  auto first = Standing({9, 0, 0}, S::WaitStart, "First");
  auto near = Standing({8, 0, 0}, S::WaitStart, "Near");
  Manager(3.0f);
  Arena arena = MakeArena();
  Release();
  Enter(arena, first);
  ASSERT_FALSE(manager->isFightStarted());
  near->Die();
  EXPECT_TRUE(manager->isFightStarted());
  RunUntil([&] { return fightStarts > 0; }, 1.0f);
  EXPECT_EQ(fightStarts, 1);
  EXPECT_EQ(ListsOf(first.character), "fight");
}

// The same for the win: Near is 2 units from the helicopter, and wins is read straight after Die
// with no frame between, so the death must re-check the win at once.
TEST_F(Books, ADeathNearTheHelicopterLetsTheWaitingWinThrough) {
  auto done = Standing({19, 0, 0}, S::WaitStart, "Done");
  auto near = Standing({18, 0, 0}, S::WaitStart, "Near");
  FinishAt({20, 0, 0});
  Manager(3.0f, 3.0f);
  Release();
  done->ReachFinish();
  ASSERT_EQ(wins, 0);
  near->Die();
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(loses, 0);
}

// Destroying the object raises no death, so the books have to notice the absence themselves and
// then judge the loss as they would after a death.
TEST_F(Books, ACharacterGoneWithoutDyingLeavesEveryListAndTheLastOneGoneLosesTheLevel) {
  struct Case {
    const char* what;
    S start;
    bool enters;     // walks into the arena first
    bool keepOther;  // a second member stays moving far away
    bool lost;
  };
  const std::vector<Case> cases = {
      {"the only moving one", S::WaitStart, false, false, true},
      {"the only one, waiting at the arena", S::WaitStart, true, false, true},
      {"one of two moving ones", S::WaitStart, false, true, false},
      {"a trapped one while another moves", S::WaitRescue, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshScene();
    Game();
    auto gone = Standing({9, 0, 0}, c.start, "Gone");
    if (c.keepOther) Standing({-30, 0, 0}, S::WaitStart, "Other");
    Manager(3.0f);
    Arena arena = MakeArena();
    Release();
    if (c.enters) Enter(arena, gone);
    // When the character has entered the arena, this comes before any frame has run, so it
    // vanishes within the 0.2 s between the decision and the fight start, while still on the ready
    // list.
    world.Destroy(gone.object);
    Steps(1);
    EXPECT_EQ(ListsOf(gone.character), "none");
    EXPECT_TRUE(arena.zone->players().empty()) << "the arena forgets it too";
    // The lists must be right after the first step; the loss is allowed one step more.
    Steps(1);
    EXPECT_EQ(loses, c.lost ? 1 : 0);
    // Losing the last trapped character empties that list just as a rescue would, yet the flag
    // must stay false. In the other rows nobody was ever trapped, so it is true from the start.
    EXPECT_EQ(game->isAllRescue(), c.start != S::WaitRescue) << "a trapped one gone was not freed";
  }
}

// Two separate hold-backs in one scene: NearArena is 2 units from the arena at 10, NearFinish 2
// units from the helicopter at 30. The two places are 20 apart, so neither pair can hold back the
// other's event.
TEST_F(Books, ACharacterGoneWithoutDyingNoLongerHoldsTheFightOrTheWinBack) {
  auto first = Standing({9, 0, 0}, S::WaitStart, "First");
  auto nearArena = Standing({8, 0, 0}, S::WaitStart, "NearArena");
  auto done = Standing({29, 0, 0}, S::WaitStart, "Done");
  auto nearFinish = Standing({28, 0, 0}, S::WaitStart, "NearFinish");
  FinishAt({30, 0, 0});
  Manager(3.0f, 3.0f);
  Arena arena = MakeArena();
  Release();
  Enter(arena, first);
  done->ReachFinish();
  ASSERT_FALSE(manager->isFightStarted());
  ASSERT_EQ(wins, 0);
  world.Destroy(nearArena.object);
  world.Destroy(nearFinish.object);
  Steps(2);
  EXPECT_TRUE(manager->isFightStarted());
  EXPECT_GE(wins, 1);
  EXPECT_EQ(loses, 0);
}

// The finished member's object is gone before Last dies, so no living character remains on any
// list. The books must still remember that someone got out, or this death would count as a loss.
TEST_F(Books, AFinishedCharacterGoneFromTheSceneStillCountsAsOut) {
  auto done = Standing({29, 0, 0}, S::WaitStart, "Done");
  auto last = Standing({0, 0, 0}, S::WaitStart, "Last");
  FinishAt({30, 0, 0});
  Manager(3.0f, 3.0f);
  Release();
  done->ReachFinish();
  world.Destroy(done.object);
  Steps(2);
  last->Die();
  EXPECT_EQ(loses, 0);
  EXPECT_GE(wins, 1);
}

// Unloading makes the whole squad vanish at once, one member moving and one fighting, which
// resembles the last character going without dying. It must not be announced as a loss.
TEST_F(Books, UnloadingTheLevelEndsNothing) {
  Standing({0, 0, 0}, S::WaitStart, "A");
  auto b = Standing({9, 0, 0}, S::WaitStart, "B");
  Game();
  Manager(3.0f);
  Arena arena = MakeArena();
  Release();
  Enter(arena, b);
  RunUntil([&] { return fightStarts > 0; }, 1.0f);
  // From here on only the fixture's own counts are read, because the books, the game controller
  // and the arena went with the scene.
  world.UnloadScene(world.activeScene());
  world.CreateScene("Next");
  Steps(3);
  EXPECT_EQ(loses, 0);
  EXPECT_TRUE(levelEnds.empty());
}

// Within a list the leader is the one with the greatest x: Ahead at -5 beats Behind at -6. The
// trapped one at 40 would win easily if its list were searched, so its place shows that it is not.
TEST_F(Books, TheCameraFollowsTheLeaderOfTheFirstListWithAnyone) {
  auto fighter = Standing({-10, 0, 0}, S::WaitStart, "Fighter");
  auto ahead = Standing({-5, 0, 0}, S::WaitStart, "Ahead");
  auto behind = Standing({-6, 0, 0}, S::WaitStart, "Behind");
  auto level = Standing({-6, 0, 0.5f}, S::WaitStart, "Level");  // as far as Behind
  Standing({40, 0, 0}, S::WaitRescue, "Trapped");
  Manager(3.0f);
  Arena arena = MakeArena();
  EXPECT_EQ(manager->GetPlayerForCamera(), nullptr) << "nobody moves yet; the trapped one does not count";
  Release();
  EXPECT_EQ(manager->GetPlayerForCamera(), ahead.character);
  // Fighter is at -10, behind everyone else who moves, so it can lead only because the ready list
  // is asked before the moving one.
  Enter(arena, fighter);
  EXPECT_EQ(manager->GetPlayerForCamera(), fighter.character) << "waiting at the arena beats moving";
  world.Destroy(fighter.object);  // asked for, not yet done: already not a leader
  EXPECT_EQ(manager->GetPlayerForCamera(), ahead.character);
  Steps(1);
  ahead->Die();
  // Behind and Level stand level; the earlier of the two in the moving list leads.
  const auto& moving = manager->PlayersCommonList();
  // Guards moving[0] below, and shows that the destroyed Fighter and the dead Ahead have both left
  // the list.
  ASSERT_EQ(moving.size(), 2u);
  EXPECT_EQ(manager->GetPlayerForCamera(), moving[0].Get());
  // No step follows these two calls, so the moving list may still hold both characters; the search
  // must skip those marked for removal and return null when nobody is left.
  world.Destroy(behind.object);
  world.Destroy(level.object);
  EXPECT_EQ(manager->GetPlayerForCamera(), nullptr);
}

}  // namespace
