// The fight HUD: binding slots by index, hiding the surplus, opening, and closing two seconds
// after the fight while the widgets still flash.
#include "engine/Log.h"
#include "ui/FightUITestKit.h"

namespace fightui_test {
namespace {

using FightHud = HudWorld;

// Each case opens a new HUD over new characters, so handler counts start from zero. With {3, 2, 5,
// 5} squad slots 0 to 2 are bound and 3 and 4 hidden; with {5, 4, 3, 2} squad members 3 and 4 get
// no handler. MakeHud sets no count object, which is why an overfull side still shows its slots
// here.
TEST_F(FightHud, SlotsAreBoundByIndexAndTheSurplusOnesHidden) {
  struct Case {
    int squad, foes, squadSlots, foeSlots;
  };
  const Case cases[] = {
      {3, 2, 5, 5},  // more slots than fighters
      {5, 4, 3, 2},  // more fighters than slots: the extra ones get none
      {0, 1, 2, 2},  // nobody on one side
      {2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.squad << " squad members on " << c.squadSlots << " slots, " << c.foes
                                    << " enemies on " << c.foeSlots);
    Hud hud = MakeHud(c.squadSlots, c.foeSlots);
    auto squad = Characters<PlayerCharacter>(c.squad, "Hero");
    auto foes = Characters<EnemyCharacter>(c.foes, "Foe");
    EXPECT_FALSE(hud.root->activeSelf()) << "hidden before the fight";
    hud.ui->OnStartFight(squad, foes);
    EXPECT_TRUE(hud.root->activeSelf());
    // Generic in the fighters, because the two sides are vectors of different handle types.
    auto check = [](const std::vector<CharacterHealthWidget*>& slots, const auto& fighters) {
      for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        bool bound = i < fighters.size();
        EXPECT_EQ(Shown(slots[i]), bound);
        EXPECT_EQ(slots[i]->IsListening(), bound);
        EXPECT_EQ(slots[i]->characterBase(), bound ? fighters[i].Get() : nullptr);
      }
      // Runs only when fighters outnumber slots; those left over must have nobody listening to
      // them.
      for (size_t i = slots.size(); i < fighters.size(); ++i) EXPECT_EQ(fighters[i]->HealthChanged.Count(), 0u);
    };
    check(hud.players, squad);
    check(hud.enemies, foes);
    // Takes the canvas with its slots out of the world before the next case builds its own. The
    // raw pointers in hud are dead from here on.
    world.DestroyImmediate(hud.ui->gameObject());
  }
}

// Characters start with 3 health, so writing 2 is a hit and writing 0 a death. No frame runs
// before the checks: the widgets must react within SetHealth itself, with a flash for the hit and
// a mark without a flash for the death.
TEST_F(FightHud, AHitOnAFighterFlashesItsOwnSlotOnly) {
  Hud hud = MakeHud(3, 3);
  auto squad = Characters<PlayerCharacter>(3, "Hero");
  auto foes = Characters<EnemyCharacter>(3, "Foe");
  hud.ui->OnStartFight(squad, foes);
  foes[1]->SetHealth(2);
  squad[2]->SetHealth(0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hud.enemies[i]->IsBlinking(), i == 1);
    EXPECT_EQ(DeadShown(hud.players[i]), i == 2);
    EXPECT_FALSE(hud.players[i]->IsBlinking());
    EXPECT_FALSE(DeadShown(hud.enemies[i]));
  }
}

TEST_F(FightHud, TheHudStaysOpenTwoSecondsAfterTheFightAndItsWidgetsStillFlash) {
  Hud hud = MakeHud(2, 2);
  auto squad = Characters<PlayerCharacter>(2, "Hero");
  auto foes = Characters<EnemyCharacter>(2, "Foe");
  hud.ui->OnStartFight(squad, foes);
  foes[0]->SetHealth(0);
  hud.ui->OnStopFight();
  // 90 frames. With the 3 and the 10 frames that follow, the last checks come 2.06 s after
  // OnStopFight.
  Seconds(1.8f);
  EXPECT_TRUE(hud.root->activeSelf());
  squad[0]->SetHealth(2);
  EXPECT_TRUE(hud.players[0]->IsBlinking()) << "a blow landed after the last death still shows";
  // Three frames fall inside the first half of the flash, which lasts five, so the blink layer
  // must already be partly visible.
  Frames(3);
  EXPECT_GT(BlinkAlpha(hud.players[0]), 0.0f);
  Seconds(0.2f);
  EXPECT_FALSE(hud.root->activeSelf()) << "hidden two seconds after OnStopFight";
  EXPECT_FALSE(hud.players[0]->IsBlinking()) << "hiding ends the flash";
  for (auto& c : squad) EXPECT_EQ(c->HealthChanged.Count(), 0u) << "and every registration";
  for (auto& c : foes) EXPECT_EQ(c->HealthChanged.Count(), 0u);
  EXPECT_TRUE(DeadShown(hud.enemies[0])) << "the dead mark stays for the HUD's next showing";
}

TEST_F(FightHud, EachCloseHidesTheHudTwoSecondsAfterItself) {
  Hud hud = MakeHud(1, 1);
  auto squad = Characters<PlayerCharacter>(1, "Hero");
  auto foes = Characters<EnemyCharacter>(1, "Foe");
  hud.ui->OnStartFight(squad, foes);
  hud.ui->OnStopFight();
  Seconds(1.0f);
  hud.ui->OnStopFight();
  hud.ui->OnStartFight(squad, foes);  // reopened meanwhile: the first close still counts
  Seconds(0.9f);
  EXPECT_TRUE(hud.root->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(hud.root->activeSelf());
  // Shown directly, without OnStartFight, just to give the second pending close something to hide.
  hud.root->SetActive(true);
  Seconds(0.8f);
  EXPECT_TRUE(hud.root->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(hud.root->activeSelf()) << "the second close, two seconds after its own call";
}

TEST_F(FightHud, ALateArrivalRebindsEverySlotAndEachWidgetReactsOncePerChange) {
  Hud hud = MakeHud(5, 3);
  auto squad = Characters<PlayerCharacter>(3, "Hero");
  auto foes = Characters<EnemyCharacter>(3, "Foe");
  hud.ui->OnStartFight(squad, foes);
  ASSERT_FALSE(Shown(hud.players[3]));

  // The manager calls again with the whole fighting list, the newcomer last.
  squad.push_back(Character<PlayerCharacter>("Late"));
  // Binding again must replace a widget's earlier registration. If it added another, the counts
  // below would read 2 and one hit would be handled twice.
  hud.ui->OnStartFight(squad, foes);
  EXPECT_TRUE(hud.root->activeSelf());
  for (size_t i = 0; i < squad.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Shown(hud.players[i])) << "the newcomer's slot is shown though the first call hid it";
    EXPECT_EQ(hud.players[i]->characterBase(), squad[i].Get());
    EXPECT_EQ(squad[i]->HealthChanged.Count(), 1u) << "one handler per character, not one per call";
  }
  EXPECT_FALSE(Shown(hud.players[4]));
  for (auto& f : foes) EXPECT_EQ(f->HealthChanged.Count(), 1u);

  squad[3]->SetHealth(2);
  EXPECT_TRUE(hud.players[3]->IsBlinking());
}

// Null handles are passed over before slots are given out, so the survivor moves up to slot 0
// instead of leaving a gap there.
TEST_F(FightHud, AFighterGoneBeforeTheHudOpensTakesNoSlot) {
  Hud hud = MakeHud(2, 1);
  auto squad = Characters<PlayerCharacter>(2, "Hero");
  auto foes = Characters<EnemyCharacter>(1, "Foe");
  world.DestroyImmediate(squad[0]->gameObject());  // the water took it; its handle reads null
  hud.ui->OnStartFight(squad, foes);
  EXPECT_EQ(hud.players[0]->characterBase(), squad[1].Get());
  EXPECT_TRUE(hud.players[0]->IsListening());
  EXPECT_FALSE(Shown(hud.players[1]));
}

TEST_F(FightHud, AHudWithoutItsRootOrWithEmptySlotsBindsWhatItHas) {
  Hud hud = MakeHud(2, 1);
  hud.ui->fightUI = nullptr;
  // Only the FightUI loses the slot; hud.players[0] still points at the widget, so the test can
  // check that it was never bound.
  hud.ui->players[0] = nullptr;  // a slot the scene never filled
  auto squad = Characters<PlayerCharacter>(2, "Hero");
  auto foes = Characters<EnemyCharacter>(1, "Foe");
  hud.ui->OnStartFight(squad, foes);
  hud.ui->OnStopFight();
  // Runs past the two seconds, so the delayed hiding also has to cope with the missing root.
  Seconds(2.1f);
  EXPECT_FALSE(hud.players[0]->IsListening());
  EXPECT_EQ(hud.players[1]->characterBase(), squad[0].Get()) << "the first fighter takes the first slot there is";
}

// A second call while the HUD is open keeps fighters where they are. Filled afresh by index,
// squad[2] would slide into slot 1 and wipe out the fallen fighter's mark.
TEST_F(FightHud, TheFallenKeepTheirCrossedSlotsWhenTheListIsCalledAgainWithoutThem) {
  Hud hud = MakeHud(4, 1);
  auto squad = Characters<PlayerCharacter>(3, "Hero");
  auto foes = Characters<EnemyCharacter>(1, "Foe");
  hud.ui->OnStartFight(squad, foes);
  squad[1]->SetHealth(0);
  ASSERT_TRUE(DeadShown(hud.players[1]));
  // The books drop the fallen from their list; a late arrival comes.
  std::vector<Handle<PlayerCharacter>> now = {squad[0], squad[2], Character<PlayerCharacter>("Late")};
  hud.ui->OnStartFight(now, foes);
  EXPECT_EQ(hud.players[1]->characterBase(), squad[1].Get()) << "still there, crossed";
  EXPECT_TRUE(DeadShown(hud.players[1]));
  EXPECT_EQ(hud.players[0]->characterBase(), squad[0].Get());
  EXPECT_EQ(hud.players[2]->characterBase(), squad[2].Get());
  EXPECT_FALSE(DeadShown(hud.players[2]));
  EXPECT_EQ(hud.players[3]->characterBase(), now[2].Get()) << "the newcomer on the free slot";
  EXPECT_TRUE(Shown(hud.players[3]));
}

// Neither death goes through SetHealth, so no health event reaches the widgets. The marks are
// absent right after the change and appear with the next frame, when the HUD looks at its fighters
// again.
TEST_F(FightHud, AFighterThatDiesWithoutAHealthWriteOrIsTakenIsCrossedTheSameFrame) {
  Hud hud = MakeHud(2, 1);
  auto squad = Characters<PlayerCharacter>(2, "Hero");
  auto foes = Characters<EnemyCharacter>(1, "Foe");
  hud.ui->OnStartFight(squad, foes);
  Frames(1);
  squad[0]->SetCurrentState(CharacterState::Dead);  // a fall, a laser: no blow
  world.DestroyImmediate(squad[1]->gameObject());    // the water
  EXPECT_FALSE(DeadShown(hud.players[0]));
  Frames(1);
  EXPECT_TRUE(DeadShown(hud.players[0]));
  EXPECT_TRUE(DeadShown(hud.players[1]));
  EXPECT_FLOAT_EQ(hud.players[0]->main->color.a, 0.5f);

  // A new fight on a fresh HUD gives the slot a living fighter: no mark, full picture.
  hud.root->SetActive(false);
  auto next = Characters<PlayerCharacter>(1, "Next");
  hud.ui->OnStartFight(next, foes);
  EXPECT_FALSE(DeadShown(hud.players[0]));
  EXPECT_FLOAT_EQ(hud.players[0]->main->color.a, kMainColor.a);
}

TEST_F(FightHud, ASideWithMoreFightersThanSlotsShowsItsCountStandingAndTheBadgeGoesWhenTheFightEnds) {
  Hud hud = MakeHud(2, 2);
  // Makes an inactive child of the HUD root, so a later active state can only come from the
  // FightUI.
  auto compact = [&](const std::string& name) {
    GameObject* o = hud.root->AddChild(GameObject::CreateDetached(name));
    o->AddComponent<RectTransform>();
    o->SetActive(false);
    return o;
  };
  GameObject* squadCompact = compact("SquadCount");
  GameObject* versus = compact("Versus");
  auto* count = squadCompact->AddChild(GameObject::CreateDetached("Count"))->AddComponent<Text>();
  hud.ui->playersCompact = squadCompact;
  hud.ui->playersCount = count;
  hud.ui->versus = versus;
  // Three fighters on two slots overflow; two on two still fit, so just the squad's side switches
  // to the count.
  auto squad = Characters<PlayerCharacter>(3, "Hero");
  auto foes = Characters<EnemyCharacter>(2, "Foe");
  hud.ui->OnStartFight(squad, foes);
  EXPECT_TRUE(squadCompact->activeSelf());
  for (auto* slot : hud.players) EXPECT_FALSE(Shown(slot)) << "the count stands in for the slots";
  for (auto* slot : hud.enemies) EXPECT_TRUE(Shown(slot)) << "the other side has room";
  // The escape takes exactly four hex digits, so this is a multiplication sign followed by the
  // digit 3.
  EXPECT_EQ(count->text, "\u00d73");
  EXPECT_TRUE(versus->activeSelf());
  squad[2]->SetCurrentState(CharacterState::Dead);
  // The death was set as a state, not as health, so the count follows a frame later. It counts
  // those standing, not the length of the list.
  Frames(1);
  EXPECT_EQ(count->text, "\u00d72");

  hud.ui->OnStopFight();
  EXPECT_FALSE(versus->activeSelf()) << "the badge goes at once";
  EXPECT_TRUE(hud.root->activeSelf()) << "the rest stays two seconds";
}

TEST_F(FightHud, AHudOrWidgetMissingItsPiecesSaysWhichOnceAndStillFollowsItsFighters) {
  // Must exist before the HUD is built, because the error is expected as soon as the object joins
  // the scene, before any frame runs.
  LogCapture log;
  auto object = GameObject::CreateDetached("BareHud");
  auto* ui = object->AddComponent<FightUI>();
  world.activeScene()->AddRoot(std::move(object));
  EXPECT_EQ(log.Count(LogLevel::Error, "FightUI on \"BareHud\": fightUI is not set; the fight HUD stays hidden"), 1);

  CharacterHealthWidget* bare = Widget(nullptr, "BareSlot");
  // Destroying the three images leaves the widget's handles null, the same as parts that were
  // never set.
  for (Image* part : {bare->main.Get(), bare->blink.Get(), bare->dead.Get()}) world.DestroyImmediate(part->gameObject());
  ui->players.push_back(bare);
  auto squad = Characters<PlayerCharacter>(1, "Hero");
  ui->OnStartFight(squad, {});
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "CharacterHealthWidget on \"BareSlot\": main is not set"), 1);
  squad[0]->SetHealth(2);
  // Twelve frames are 0.24 s, longer than the 0.2 s of a full flash, so the whole flash runs
  // without its images before the death and the close do the same.
  Frames(12);
  squad[0]->SetHealth(0);
  ui->OnStopFight();
  Seconds(2.1f);
  // The one error is the missing fightUI from the start; the missing image was logged as a
  // warning.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "nothing more to say";
}

}  // namespace
}  // namespace fightui_test
