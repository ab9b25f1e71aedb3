// The state setter's table on a live character: trigger, variant parameters, capsule radius and
// shadow for every state, and the rules around it (Dead is final, repeats fire again, health).
#include "CharactersTestKit.h"

using namespace chartest;

namespace {

// Each table row is checked against this whole list, so a state that fires an extra trigger fails
// as well as one that misses its own. A new trigger must be added here to be covered.
const char* const kTriggers[] = {"ToRun",       "ToWaitRescue", "ToFall",  "ToFly",       "ToSwim",
                                 "ToClimb",     "ToWaitFight",  "ToFight", "ToFightWalk", "ToDance"};

// What one write of the state must leave behind. The variant limits are inclusive and are read
// only when a parameter is named.
struct StateRow {
  CharacterState state;
  const char* trigger;       // nullptr: none
  const char* variantParam;  // "IdleVariant" (float), "Variant" (integer) or nullptr
  int variantMin, variantMax;
  bool fightRadius;
  bool shadow;
  bool errorLine;
};

// GoogleTest finds this by overload and prints the state's name in failure messages in place of
// the row's raw bytes.
void PrintTo(const StateRow& row, std::ostream* os) { *os << CharacterStateName(row.state); }

class StateTable : public CharacterWorld, public ::testing::WithParamInterface<StateRow> {};

TEST_P(StateTable, SetsTriggerVariantCapsuleAndShadow) {
  const StateRow& row = GetParam();
  auto f = Player();
  // Start from a fight state so the radius and the shadow must be put back by the write.
  f->SetCurrentState(CharacterState::Fight);
  for (int i = 0; i < 40; ++i) {  // the variants are random: draw many times
    Animator& a = *f.animator;
    std::map<std::string, int> before;
    // Trigger counts add up over the figure's life, so each pass compares against the counts taken
    // just before its write.
    for (auto* t : kTriggers) before[t] = a.TriggerCount(t);
    LogCapture log;
    f->SetCurrentState(row.state);
    EXPECT_EQ(f->CurrentState(), row.state);
    for (auto* t : kTriggers) {
      const bool expected = row.trigger && std::string(row.trigger) == t;
      // In the Fight row the figure is already in Fight, so this also demands that writing the
      // same state again fires once more.
      EXPECT_EQ(a.TriggerCount(t) - before[t], expected ? 1 : 0) << t;
    }
    if (row.variantParam) {
      const std::string p = row.variantParam;
      const float v = p == "IdleVariant" ? a.GetFloat(p) : static_cast<float>(a.GetInteger(p));
      EXPECT_GE(v, row.variantMin);
      EXPECT_LE(v, row.variantMax);
      // The idle variant is stored as a float, so a fractional draw such as 2.5 would pass the
      // range check and is caught only here.
      EXPECT_EQ(v, std::floor(v)) << "variants are whole numbers";
    }
    EXPECT_FLOAT_EQ(f.capsule->radius(), row.fightRadius ? 0.3f : 0.25f);
    EXPECT_EQ(f.shadow->activeSelf(), row.shadow);
    EXPECT_EQ(log.Count(LogLevel::Error, "Player not initiated!!"), row.errorLine ? 1 : 0);
    // Puts the larger radius and the shadow back, so that the next pass again has something to
    // undo.
    f->SetCurrentState(CharacterState::Fight);
  }
}

// Dead has no row: it is final, so the loop's return to Fight could not work. WaitStart and Run
// expect the same trigger and variants, and only the three fight states expect the wide capsule
// and the shadow. The state names become the test names, so each state may appear once.
INSTANTIATE_TEST_SUITE_P(
    EveryState, StateTable,
    ::testing::Values(StateRow{CharacterState::NotInitiated, nullptr, nullptr, 0, 0, false, false, true},
                      StateRow{CharacterState::WaitStart, "ToRun", "IdleVariant", 1, 4, false, false, false},
                      StateRow{CharacterState::WaitRescue, "ToWaitRescue", "Variant", 1, 1, false, false, false},
                      StateRow{CharacterState::Run, "ToRun", "IdleVariant", 1, 4, false, false, false},
                      StateRow{CharacterState::Fall, "ToFall", nullptr, 0, 0, false, false, false},
                      StateRow{CharacterState::Fly, "ToFly", nullptr, 0, 0, false, false, false},
                      StateRow{CharacterState::Swim, "ToSwim", nullptr, 0, 0, false, false, false},
                      StateRow{CharacterState::Climb, "ToClimb", nullptr, 0, 0, false, false, false},
                      StateRow{CharacterState::WaitFight, "ToWaitFight", "Variant", 1, 3, true, true, false},
                      StateRow{CharacterState::Fight, "ToFight", "Variant", 1, 3, true, true, false},
                      StateRow{CharacterState::FightWalk, "ToFightWalk", nullptr, 0, 0, true, true, false},
                      StateRow{CharacterState::Dance, "ToDance", "Variant", 1, 3, false, false, false}),
    [](const auto& info) { return CharacterStateName(info.param.state); });

using StateRules = CharacterWorld;

// The sets are compared whole, so a value outside the range fails just like one that is never
// drawn. With four idle variants drawn evenly, missing one in 200 tries is practically impossible.
TEST_F(StateRules, EveryVariantOfEachRandomDrawTurnsUp) {
  auto f = Player();
  std::set<float> idle;
  std::set<int> fight;
  for (int i = 0; i < 200; ++i) {
    f->SetCurrentState(CharacterState::Run);
    idle.insert(f.animator->GetFloat("IdleVariant"));
    f->SetCurrentState(CharacterState::Fight);
    fight.insert(f.animator->GetInteger("Variant"));
  }
  EXPECT_EQ(idle, (std::set<float>{1, 2, 3, 4}));
  EXPECT_EQ(fight, (std::set<int>{1, 2, 3})) << "ANIM_COUNT_Fight is 3 on this figure";
}

// Files hold the count to 0..16, but code may set any: the largest int still draws in range
// (count + 1 overflowed, and every draw came out 1).
TEST_F(StateRules, TheLargestFightCountDrawsVariantsWithoutOverflow) {
  auto f = Player();
  f->ANIM_COUNT_Fight = std::numeric_limits<int>::max();
  std::set<int> fight;
  for (int i = 0; i < 20; ++i) {
    f->SetCurrentState(CharacterState::Fight);
    fight.insert(f.animator->GetInteger("Variant"));
    f->SetCurrentState(CharacterState::Run);
  }
  // The set is sorted, so its first element is the smallest draw; a wrapped count would show here
  // as zero or a negative number.
  EXPECT_GE(*fight.begin(), 1);
  // From a range this large 20 draws hardly ever repeat, so more than 10 distinct values is a
  // loose limit that a draw stuck on one value still fails.
  EXPECT_GT(fight.size(), 10u) << "draws spread over the whole range";
}

TEST_F(StateRules, ADeadCharacterIgnoresEveryLaterWrite) {
  auto f = Player();
  f->SetCurrentState(CharacterState::Fight);
  f->SetCurrentState(CharacterState::Dead);
  EXPECT_FLOAT_EQ(f.capsule->radius(), 0.25f);
  EXPECT_FALSE(f.shadow->activeSelf());
  for (CharacterState s : {CharacterState::Run, CharacterState::Fight, CharacterState::WaitFight,
                           CharacterState::NotInitiated, CharacterState::Dance}) {
    // No state uses 0.4, so any radius write by the setter would be visible, whichever radius it
    // chose.
    f.capsule->SetRadius(0.4f);
    const int runs = f.animator->TriggerCount("ToRun") + f.animator->TriggerCount("ToFight") +
                     f.animator->TriggerCount("ToWaitFight") + f.animator->TriggerCount("ToDance");
    LogCapture log;
    f->SetCurrentState(s);
    EXPECT_EQ(f->CurrentState(), CharacterState::Dead);
    EXPECT_TRUE(f->IsDead());
    EXPECT_FLOAT_EQ(f.capsule->radius(), 0.4f) << "no radius change";
    EXPECT_FALSE(f.shadow->activeSelf());
    EXPECT_EQ(f.animator->TriggerCount("ToRun") + f.animator->TriggerCount("ToFight") +
                  f.animator->TriggerCount("ToWaitFight") + f.animator->TriggerCount("ToDance"),
              runs);
    // NotInitiated is among the states tried, and on a living character it logs an error; silence
    // shows that the setter returns before reaching that.
    EXPECT_TRUE(log.Lines().empty());
  }
}

// The figure is turned to 30 degrees between the two writes, so the final 90 must come from the
// second one. A setter that skipped equal states would leave the angle at 30 and the trigger count
// at 1.
TEST_F(StateRules, RunAgainFiresItsTriggerAgainAndFacesPlusX) {
  auto f = Player();
  f->SetCurrentState(CharacterState::Run);
  f.object->transform().SetLocalEulerAngles({0, 30, 0});
  f->SetCurrentState(CharacterState::Run);
  EXPECT_EQ(f.animator->TriggerCount("ToRun"), 2);
  EXPECT_NEAR(f.object->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_TRUE(f->needWait1Update());
}

// The variant is shared between players and enemies, and Initiate clears it. Both figures are
// therefore initiated before either dances: an Initiate between the two dances would allow a
// second, different draw.
TEST_F(StateRules, AllDancersOfALevelDanceAlikeUntilTheNextInitiate) {
  auto a = Player();
  auto b = Enemy();
  std::set<int> seen;
  for (int level = 0; level < 30; ++level) {
    a->Initiate();
    b->Initiate();
    a->SetCurrentState(CharacterState::Dance);
    b->SetCurrentState(CharacterState::Dance);
    EXPECT_EQ(a.animator->GetInteger("Variant"), b.animator->GetInteger("Variant"));
    seen.insert(b.animator->GetInteger("Variant"));
  }
  // With three variants drawn evenly, 30 levels miss one only about once in sixty thousand runs.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << "Initiate lets the next level draw again";
}

// An unset start state is still written through the setter, so the normal radius and the hidden
// shadow apply even though the error is logged under the object's own name.
TEST_F(StateRules, InitiateTakesTheStartStateAndReportsOneLeftUnset) {
  auto ok = Player({.startState = CharacterState::WaitRescue});
  ok->Initiate();
  EXPECT_EQ(ok->CurrentState(), CharacterState::WaitRescue);
  auto unset = Player({.startState = CharacterState::NotInitiated, .name = "Bob"});
  LogCapture log;
  unset->Initiate();
  EXPECT_EQ(unset->CurrentState(), CharacterState::NotInitiated);
  EXPECT_EQ(log.Count(LogLevel::Error, "Bob not initiated!!"), 1);
  EXPECT_FLOAT_EQ(unset.capsule->radius(), 0.25f);
  EXPECT_FALSE(unset.shadow->activeSelf());
}

// Each value gets a new enemy, because a dead one cannot die again. The health handler notes
// whether the figure is dead when called, so "changed-alive" before "death" shows that listeners
// see the change while it still lives.
TEST_F(StateRules, HealthAtZeroOrBelowRaisesTheChangeFirstThenKills) {
  for (int value : {0, -2}) {
    auto f = Enemy();
    std::vector<std::string> order;
    Connection onHealth = f->HealthChanged.Connect([&] { order.push_back(f->IsDead() ? "changed-dead" : "changed-alive"); });
    Connection onDeath = EnemyCharacter::DeathAction().Connect([&](EnemyCharacter*) { order.push_back("death"); });
    f->SetHealth(value);
    EXPECT_EQ(order, (std::vector<std::string>{"changed-alive", "death"})) << value;
    EXPECT_TRUE(f->IsDead());
  }
}

// The counterpart to the case above: at 1, the smallest positive health, the event is raised once,
// the value is kept and the fight goes on undisturbed.
TEST_F(StateRules, APositiveHealthWriteOnlyNotifies) {
  auto f = Player();
  f->SetCurrentState(CharacterState::Fight);
  int changed = 0;
  Connection onFHealthChanged = f->HealthChanged.Connect([&] { ++changed; });
  f->SetHealth(1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(f->Health(), 1);
  EXPECT_EQ(f->CurrentState(), CharacterState::Fight);
}

}  // namespace
