// The motion rules: the air table, the hold-back check, the capped push, turning, and the
// ground probe on real colliders.
#include "CharactersTestKit.h"

using namespace chartest;

namespace {

// One case of the air rule: the first four values after the name go into AirLogic, the last two
// are what it must return.
struct AirRow {
  const char* row;
  CharacterState state;
  bool grounded;
  float vy;
  // The one-step hold: when set, the next change between Fly and Fall is skipped once.
  bool wait;
  CharacterState result;
  bool clearsWait;
};
// googletest finds this by argument type, so it must stay in the row's namespace; failures then
// print the row's name instead of raw bytes.
void PrintTo(const AirRow& r, std::ostream* os) { *os << r.row; }

// No world is needed, since AirLogic is static and works from its arguments alone.
class AirTable : public ::testing::TestWithParam<AirRow> {};

TEST_P(AirTable, GivesTheNextStateAndUsesTheOneStepHold) {
  const AirRow& r = GetParam();
  auto step = PlayerCharacter::AirLogic(r.state, r.grounded, r.vy, r.wait);
  EXPECT_EQ(step.state, r.result);
  EXPECT_EQ(step.clearWait1Update, r.clearsWait);
}

using S = CharacterState;
// Speed 0 never turns Fly into Fall or Fall into Fly, while a runner losing the ground at 0 flies.
// Fly with ground below still goes to Fall first, so landing takes two steps. The hold is cleared
// only in the two rows where it really stops a change; a runner leaving the ground ignores it. Row
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, AirTable,
    ::testing::Values(AirRow{"RunGrounded", S::Run, true, -3, true, S::Run, false},
                      AirRow{"RunLosesGroundRising", S::Run, false, 0.5f, true, S::Fly, false},
                      AirRow{"RunLosesGroundAtZeroSpeedFlies", S::Run, false, 0.0f, true, S::Fly, false},
                      AirRow{"RunLosesGroundFalling", S::Run, false, -0.1f, true, S::Fall, false},
                      AirRow{"FallLandsWhateverTheSpeed", S::Fall, true, 4, true, S::Run, false},
                      AirRow{"FallLandsDescending", S::Fall, true, -4, false, S::Run, false},
                      AirRow{"FallDescending", S::Fall, false, -2, false, S::Fall, false},
                      AirRow{"FallAtZeroSpeed", S::Fall, false, 0, false, S::Fall, false},
                      AirRow{"FallRisingHeldOnce", S::Fall, false, 1, true, S::Fall, true},
                      AirRow{"FallRisingFlies", S::Fall, false, 1, false, S::Fly, false},
                      AirRow{"FlyRising", S::Fly, false, 2, false, S::Fly, false},
                      AirRow{"FlyAtZeroSpeed", S::Fly, true, 0, false, S::Fly, false},
                      AirRow{"FlyNeverLandsDirectly", S::Fly, true, -1, false, S::Fall, false},
                      AirRow{"FlyDescendingHeldOnce", S::Fly, false, -1, true, S::Fly, true},
                      AirRow{"FlyDescendingFalls", S::Fly, false, -1, false, S::Fall, false},
                      AirRow{"ClimbUntouched", S::Climb, false, -5, true, S::Climb, false},
                      AirRow{"SwimUntouched", S::Swim, false, -5, true, S::Swim, false},
                      AirRow{"WaitFightUntouched", S::WaitFight, false, -5, false, S::WaitFight, false}),
    [](const auto& info) { return std::string(info.param.row); });

using Motion = CharacterWorld;

TEST_F(Motion, ARunnerOverNothingAtZeroSpeedFliesThenSkipsOneDownwardStepThenFalls) {
  auto f = Player({.position = {0, 5, 0}});
  // Without gravity the vertical speed stays exactly what the test sets, which the zero-speed case
  // depends on.
  f.body->SetUseGravity(false);
  f->SetCurrentState(S::Run);
  Steps(1);
  EXPECT_EQ(f->CurrentState(), S::Fly) << "vertical speed exactly 0 counts as rising";
  f.body->SetVelocity({0, -1, 0});
  // The change from Run to Fly set the hold. This step sees -1, keeps Fly and clears the hold; the
  // next sees -1 without it and falls.
  Steps(1);
  EXPECT_EQ(f->CurrentState(), S::Fly) << "the first downward step after the write is skipped";
  EXPECT_FALSE(f->needWait1Update());
  Steps(1);
  EXPECT_EQ(f->CurrentState(), S::Fall);
}

// The three figures start in different states, so dying below the world cannot depend on the air
// rule, which leaves WaitFight untouched. Many steps follow the fall, so the exact counts also
// show that death is not announced again on each step.
TEST_F(Motion, FiguresThatFallOutOfTheWorldDieOnceSoTheLevelDoesNotWaitForThem) {
  auto runner = Player({.position = {0, -40, 0}, .name = "Runner"});
  auto fighter = Player({.position = {3, -40, 0}, .name = "Fighter"});
  auto foe = Enemy({.position = {6, -40, 0}});
  runner->SetCurrentState(S::Run);
  fighter->SetCurrentState(S::FightWalk);  // walked off an edge at its opponent
  int playerDeaths = 0, enemyDeaths = 0;
  Connection onPlayerDeath = PlayerCharacter::DeathAction().Connect([&](PlayerCharacter*) { ++playerDeaths; });
  Connection onEnemyDeath = EnemyCharacter::DeathAction().Connect([&](EnemyCharacter*) { ++enemyDeaths; });
  Steps(30);
  EXPECT_EQ(runner->CurrentState(), S::Fall) << "still above the bottom of the world";
  Steps(150);
  // The casts give the players and the enemy one common type, which the braced list needs.
  for (CharacterBase* c : {static_cast<CharacterBase*>(runner.character), static_cast<CharacterBase*>(fighter.character),
                           static_cast<CharacterBase*>(foe.character)})
    EXPECT_EQ(c->CurrentState(), S::Dead) << c->gameObject()->name;
  EXPECT_EQ(playerDeaths, 2);
  EXPECT_EQ(enemyDeaths, 1);
}

struct BlockRow {
  CharacterState other;
  bool blocks;
};
// CharacterWorld is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BlockTable : public CharacterWorld, public ::testing::WithParamInterface<BlockRow> {};

TEST_P(BlockTable, OnlyTrappedWaitingAndDeadSquadMembersLetARunnerPass) {
  auto runner = Player({.position = {0, 5, 0}, .name = "Runner"});
  auto other = Player({.position = {10, 5, 0}, .name = "Other"});
  runner->SetCurrentState(S::Run);
  // Each row enters its state from Fight, so the result does not hang on the state the figure was
  // built in.
  other->SetCurrentState(S::Fight);
  other->SetCurrentState(GetParam().other);
  // The figures stand 10 units apart and no step runs, so the volume never really overlaps the
  // other capsule; the events are raised by hand to test the bookkeeping alone.
  runner.ahead->TriggerEnterActionDetailed.Invoke(*other.capsule);
  EXPECT_EQ(runner->CheckRunBlocked(), GetParam().blocks);
  runner.ahead->TriggerExitActionDetailed.Invoke(*other.capsule);
  EXPECT_FALSE(runner->CheckRunBlocked()) << "a member that left holds nothing back";
}
// Only WaitRescue, WaitFight and Dead let a runner pass. Each state appears once, which also keeps
// the generated test names unique.
INSTANTIATE_TEST_SUITE_P(
    EveryState, BlockTable,
    ::testing::Values(BlockRow{S::NotInitiated, true}, BlockRow{S::WaitStart, true}, BlockRow{S::WaitRescue, false},
                      BlockRow{S::Run, true}, BlockRow{S::Fall, true}, BlockRow{S::Fly, true},
                      BlockRow{S::Swim, true}, BlockRow{S::Climb, true}, BlockRow{S::WaitFight, false},
                      BlockRow{S::Fight, true}, BlockRow{S::FightWalk, true}, BlockRow{S::Dance, true},
                      BlockRow{S::Dead, false}),
    [](const auto& info) { return CharacterStateName(info.param.other); });

TEST_F(Motion, TheHoldBackVolumeIgnoresItsOwnCapsuleStrangersAndRepeats) {
  auto runner = Player({.position = {0, 5, 0}});
  auto other = Player({.position = {10, 5, 0}});
  other->SetCurrentState(S::Run);
  GameObject* rock = GameObject::Create("Rock");
  auto* rockBox = rock->AddComponent<BoxCollider>();
  // The volume is a child of the runner and watches the player layer, so the runner's own capsule
  // can turn up in it; counting it would make the runner block itself.
  runner.ahead->TriggerEnterActionDetailed.Invoke(*runner.capsule);
  runner.ahead->TriggerEnterActionDetailed.Invoke(*rockBox);
  EXPECT_TRUE(runner->blockPlayers().empty());
  runner.ahead->TriggerEnterActionDetailed.Invoke(*other.capsule);
  runner.ahead->TriggerEnterActionDetailed.Invoke(*other.capsule);
  EXPECT_EQ(runner->blockPlayers().size(), 1u);
  // A single exit has to undo two enters; had the repeat been stored, one entry would stay behind
  // and hold the runner for good.
  runner.ahead->TriggerExitActionDetailed.Invoke(*other.capsule);
  EXPECT_TRUE(runner->blockPlayers().empty());
}

TEST_F(Motion, AHeldBackRunnerGetsNoPushButKeepsItsSpeed) {
  auto runner = Player({.position = {0, 5, 0}});
  auto other = Player({.position = {10, 5, 0}});
  runner.body->SetUseGravity(false);
  other.body->SetUseGravity(false);
  runner->SetCurrentState(S::Swim);  // swimmers are pushed too, and skip the air rule
  // With nothing below it the other runner soon turns to Fly, which blocks just as Run does.
  other->SetCurrentState(S::Run);
  runner.body->SetVelocity({1, 0, 0});
  runner.ahead->TriggerEnterActionDetailed.Invoke(*other.capsule);
  Steps(1);
  EXPECT_TRUE(runner->isRunBlockedByOtherPlayer());
  EXPECT_NEAR(runner.body->velocity().x, 1.0f, 1e-4f);
  runner.ahead->TriggerExitActionDetailed.Invoke(*other.capsule);
  Steps(1);
  // One free step adds 20 * 0.02 = 0.4, giving 1.4, well under the cap of 3.
  EXPECT_NEAR(runner.body->velocity().x, 1.0f + 20.0f * kStep, 1e-4f);
  // The other player has already left, so the zone flag is the only thing holding the runner back,
  // and the speed stays at 1.4.
  runner->IsRunBlockedByZone = true;
  Steps(1);
  EXPECT_NEAR(runner.body->velocity().x, 1.0f + 20.0f * kStep, 1e-4f) << "a no-run zone holds it back as well";
}

TEST_F(Motion, SpeedKReadsOnlyTheSidewaysSpeed) {
  auto f = Player({.position = {0, 5, 0}});
  f.body->SetUseGravity(false);
  f->SetCurrentState(S::Climb);
  f.body->SetVelocity({-1.5f, -7, 2});
  Steps(1);
  // |-1.5| / 3 = 0.5. Counting z as well would give 2.5 / 3, about 0.83, and the fall speed would
  // push it far higher.
  EXPECT_NEAR(f.animator->GetFloat("SpeedK"), 0.5f, 1e-4f);
}

// A push is in units of speed and is added as it is, without a time step: 1 plus 0.5 gives 1.5.
struct MoveRow {
  const char* name;
  Vector3 velocity, push;
  Vector3 expected;
};
void PrintTo(const MoveRow& r, std::ostream* os) { *os << r.name; }
class MoveTable : public CharacterWorld, public ::testing::WithParamInterface<MoveRow> {};

TEST_P(MoveTable, AddsTheHorizontalPartUnderTheCap) {
  auto f = Player({.position = {0, 5, 0}, .maxVelocity = 3});
  f.body->SetVelocity(GetParam().velocity);
  f->Move(GetParam().push);
  const Vector3 v = f.body->velocity();
  EXPECT_NEAR(v.x, GetParam().expected.x, 1e-4f);
  EXPECT_NEAR(v.y, GetParam().expected.y, 1e-4f);
  EXPECT_NEAR(v.z, GetParam().expected.z, 1e-4f);
}
// The cap applies to the length of the horizontal part: (30, 40) has length 50 and is scaled to 3,
// giving (1.8, 2.4), where a cap per axis would give 3 and 3. Vertical speed neither counts toward
// the cap nor is cut by it, so a fall at -20 survives. Even an empty push brings 5 down to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTable,
    ::testing::Values(MoveRow{"SmallPush", {1, 0, 0}, {0.5f, 0, 0}, {1.5f, 0, 0}},
                      MoveRow{"VerticalPartIgnored", {0, 2, 0}, {0, 9, 0}, {0, 2, 0}},
                      MoveRow{"LargePushCapped", {0, -1, 0}, {100, 0, 0}, {3, -1, 0}},
                      MoveRow{"FastFallKeptWhileCapped", {0, -20, 0}, {50, 0, 0}, {3, -20, 0}},
                      MoveRow{"DiagonalCappedAsAVector", {0, 0, 0}, {30, 0, 40}, {1.8f, 0, 2.4f}},
                      MoveRow{"PushAgainstMotionSlows", {3, 0, 0}, {-1, 0, 0}, {2, 0, 0}},
                      MoveRow{"AlreadyTooFastIsCapped", {5, 0, 0}, {0, 0, 0}, {3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TurnRow {
  const char* name;
  CharacterState state;
  Vector3 velocity;
  bool opponent;
  Vector3 opponentAt;  // relative to the character
  // In degrees: 0 faces +z, 90 +x, 180 -z and 270 -x.
  float yaw;
};
void PrintTo(const TurnRow& r, std::ostream* os) { *os << r.name; }
class TurnTable : public CharacterWorld, public ::testing::WithParamInterface<TurnRow> {};

TEST_P(TurnTable, SetsTheYawOnly) {
  const TurnRow& r = GetParam();
  auto f = Player({.position = {2, 5, 1}});
  // The enemy is made for every row but becomes the opponent only where the row says so.
  auto foe = Enemy({.position = Vector3(2, 5, 1) + r.opponentAt});
  f.body->SetUseGravity(false);
  f->SetCurrentState(r.state);
  if (r.opponent) f->SetOpponent(foe.character);
  f.body->SetVelocity(r.velocity);
  // The figure starts tilted on x and z, so the checks below show that CheckRotation clears both.
  f.object->transform().SetLocalEulerAngles({10, 0, 20});
  f->CheckRotation();
  const Vector3 e = f.object->transform().localEulerAngles();
  // DeltaAngle compares around the circle, so -90 and 270 count as equal.
  EXPECT_NEAR(Math::DeltaAngle(e.y, r.yaw), 0.0f, 1e-2f);
  EXPECT_NEAR(Math::DeltaAngle(e.x, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(Math::DeltaAngle(e.z, 0), 0.0f, 1e-3f);
}
// Only Fight with an opponent faces the opponent; FightWalk faces its motion even when it has one.
// Heights are ignored: an offset of (-2, 4, 0) gives 270. Otherwise horizontal velocity decides,
// so (-1, 0, -1) gives 225, and with none the figure turns to 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnTable,
    ::testing::Values(TurnRow{"RunningPlusXFacesPlusX", S::Run, {3, 0, 0}, false, {}, 90},
                      TurnRow{"RunningMinusXFacesMinusX", S::Run, {-3, 0, 0}, false, {}, 270},
                      TurnRow{"MovingPlusZFacesPlusZ", S::FightWalk, {0, 0, 2}, true, {-5, 0, 0}, 0},
                      TurnRow{"VerticalSpeedDoesNotTurn", S::Fall, {0, -9, 0}, false, {}, 90},
                      TurnRow{"StandingStillFacesPlusX", S::Fight, {0, 0, 0}, false, {}, 90},
                      TurnRow{"FightWithoutOpponentFacesMotion", S::Fight, {-1, 0, -1}, false, {}, 225},
                      TurnRow{"FightFacesTheOpponentNotTheMotion", S::Fight, {3, 0, 0}, true, {-2, 4, 0}, 270},
                      TurnRow{"FightOpponentInDepth", S::Fight, {3, 0, 0}, true, {0, 0, -2}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, TheGroundProbeCountsSolidGroundOnlyWithinItsReach) {
  auto f = Player({.position = {0, 0.0f, 0}});
  // Kinematic, so the feet stay at y = 0 while each case places its own floor at a different depth
  // below them.
  f.body->SetIsKinematic(true);
  struct Case {
    const char* what;
    float gap;  // feet height above the floor's top
    int layer;
    bool trigger;
    bool grounded;
  } cases[] = {
      {"standing on ground", 0.0f, kGround, false, true},
      {"a little above, within the probe", 0.15f, kGround, false, true},
      {"above the probe's reach", 0.5f, kGround, false, false},
      {"a trigger volume on a ground layer", 0.0f, kGround, true, false},
      {"solid but not on a ground layer", 0.0f, kDefault, false, false},
  };
  for (auto& c : cases) {
    GameObject* floor = Floor(-2, 2, -c.gap);
    floor->layer = c.layer;
    floor->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
    // The floor has just been created and no step has run, so its transform is synced to physics
    // before the probe queries it.
    Physics::SyncTransforms();
    EXPECT_EQ(f->IsGrounded(), c.grounded) << c.what;
    world.Destroy(floor);
    // A frame passes after the removal so that the old floor cannot answer the next case's probe.
    Steps(1);
  }
}

}  // namespace
