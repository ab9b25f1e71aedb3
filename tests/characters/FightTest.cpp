// The fight on live characters: the approach routine, blows, death, the ragdoll switch and the
// walk to the arena's waiting point.
#include "CharactersTestKit.h"

using namespace chartest;

namespace {

using S = CharacterState;

// Through a Figure, `->` reaches the character and `.` reaches the parts the kit built around it.
// Tests that skip Pair leave both figures full of null pointers.
class Fight : public CharacterWorld {
 protected:
  // Two figures on a floor, `gap` apart along x, each the other's opponent.
  void Pair(float gap, float enemyHeight = 0.0f) {
    Floor(-10, 10);
    hero = Player({.position = {0, 0, 0}});
    foe = Enemy({.position = {gap, enemyHeight, 0}});
    // The floor's top is at y = 0, so a raised enemy has nothing under it; a kinematic body keeps
    // gravity from pulling it down.
    if (enemyHeight > 0) foe.body->SetIsKinematic(true);
    hero->Initiate();
    foe->Initiate();
    hero->SetOpponent(foe.character);
    foe->SetOpponent(hero.character);
    Steps(1);
  }
  Figure<PlayerCharacter> hero;
  Figure<EnemyCharacter> foe;
};

// The opponent dies before the approach starts, so no push may ever be given. The kit builds the
// shadow inactive, so an active one shows the character switched it on.
TEST_F(Fight, AnApproachTowardADeadOpponentStopsAtOnceInFightWalk) {
  Pair(5);
  foe->Die();
  hero->StartFight(0);
  Steps(20);
  EXPECT_EQ(hero->CurrentState(), S::FightWalk);
  EXPECT_NEAR(hero.object->transform().position().x, 0.0f, 1e-3f);
  EXPECT_TRUE(hero.shadow->activeSelf());
}

// The gap of 0.6 is inside fightRange (0.7). The 0.3 s wait is 15 steps: after 10 it still runs,
// after 20 it is over.
TEST_F(Fight, WithinReachTheFightStartsWithoutMovingAfterTheWait) {
  Pair(0.6f);
  hero->StartFight(0.3f);
  EXPECT_EQ(hero->CurrentState(), S::FightWalk);
  Steps(10);
  EXPECT_EQ(hero->CurrentState(), S::FightWalk) << "still waiting";
  Steps(10);
  EXPECT_EQ(hero->CurrentState(), S::Fight);
  EXPECT_NEAR(hero.object->transform().position().x, 0.0f, 1e-3f);
  EXPECT_EQ(hero.animator->TriggerCount("ToFight"), 1);
}

// The real distance is 5 (4 across, 3 up). If height counted, the distance could never drop below
// 3 and the 0.7 reach would never be met.
TEST_F(Fight, TheApproachWalksUpAndIgnoresHeight) {
  Pair(4, 3.0f);  // the enemy stands 3 units higher: only x and z count
  hero->StartFight(0);
  int steps = 0;
  // The limit of 200 steps (4 s) turns an approach that never arrives into a failed check instead
  // of an endless loop.
  while (hero->CurrentState() == S::FightWalk && steps < 200) {
    Steps(1);
    ++steps;
    EXPECT_LE(Math::Magnitude(Vector3(hero.body->velocity().x, 0, hero.body->velocity().z)), 3.0f + 1e-3f);
  }
  EXPECT_EQ(hero->CurrentState(), S::Fight);
  // At the speed cap one step covers 0.06, so the 0.1 of slack allows for where the last step
  // happens to end.
  EXPECT_LE(4.0f - hero.object->transform().position().x, 0.7f + 0.1f);
  EXPECT_TRUE(hero.body->freezeRotation());
  EXPECT_NEAR(hero.object->transform().localEulerAngles().y, 90.0f, 1.0f) << "faces the way it walked";
}

TEST_F(Fight, ThePushFadesWithinTheLastUnit) {
  Pair(0.9f);
  hero->fightRange = 0.1f;
  hero->fightSpeed = 10;
  hero->StartFight(0);
  // StartFight gives its first push at once, and no step has run, so friction has not touched it.
  // The result is 0.9 * 10 * 0.02 = 0.18; a unit direction would give 0.2.
  EXPECT_NEAR(hero.body->velocity().x, 0.9f * 10 * kStep, 1e-3f) << "direction is the offset itself under one unit";
}

TEST_F(Fight, TheThirdBlowKillsWithThreeHealthChangesAndOneDeath) {
  Pair(0.6f);
  int changes = 0, deaths = 0;
  Connection onFoeHealthChanged = foe->HealthChanged.Connect([&] { ++changes; });
  // DeathAction is static and shared by all enemies, so the handler counts only deaths of this
  // foe.
  Connection onEnemyDeath = EnemyCharacter::DeathAction().Connect([&](EnemyCharacter* e) { deaths += e == foe.character; });
  hero->AnimationPoint_RightPunch();
  hero->AnimationPoint_LeftPunch();
  EXPECT_FALSE(foe->IsDead());
  hero->AnimationPoint_RightLegPunch();
  EXPECT_TRUE(foe->IsDead());
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(deaths, 1);
  hero->AnimationPoint_RightPunch();
  EXPECT_EQ(foe->Health(), 0) << "a blow on an opponent at 0 changes nothing";
  EXPECT_EQ(changes, 3);
  // An ASSERT, because the lines below index into the recent requests. They are in blow order:
  // index 2 is the leg, the last is the fourth blow.
  ASSERT_EQ(vfx->fightRequests().count, 4u) << "but still shows its hit";
  const Vector3 hand = hero->rightHandForPunch->transform().position();
  EXPECT_EQ(vfx->fightRequests().recent.back(), hand);
  EXPECT_EQ(vfx->fightRequests().recent[2], hero->rightLegForPunch->transform().position());
}

// The blow is called directly at 8 units, far beyond fightRange, and still takes health from 3 to
// 2: reach decides when a fight starts, not whether a blow lands.
TEST_F(Fight, ABlowLandsWhateverTheDistance) {
  Pair(8);
  foe->AnimationPoint_LeftPunch();
  EXPECT_EQ(hero->Health(), 2);
}

TEST_F(Fight, KillingAnApproachingCharacterStopsItsRoutine) {
  Pair(8);
  hero->StartFight(0);
  Steps(3);
  EXPECT_GT(hero.body->velocity().x, 1.0f);
  // Death comes through health reaching 0 here, not through Die, so SetHealth itself has to lead
  // to Dead and end the routine.
  hero->SetHealth(0);
  Steps(30);
  EXPECT_EQ(hero->CurrentState(), S::Dead);
  EXPECT_LT(std::fabs(hero.body->velocity().x), 0.5f) << "friction stops it: nothing pushes after death";
}

TEST_F(Fight, ASecondStartFightReplacesTheFirstApproach) {
  Pair(8);
  hero->StartFight(0);
  Steps(2);
  // The new wait of 0.5 s is 25 steps, so during the next 5 only a surviving first approach could
  // raise the speed.
  hero->StartFight(0.5f);
  const Vector3 v = hero.body->velocity();
  Steps(5);
  EXPECT_EQ(hero->CurrentState(), S::FightWalk);
  EXPECT_LT(hero.body->velocity().x, v.x + 1e-3f) << "the first approach no longer pushes";
}

TEST_F(Fight, AnEnemyAnnouncesEveryDeathButDiesOnce) {
  Pair(3);
  std::vector<EnemyCharacter*> deaths;
  Connection onEnemyDeath2 = EnemyCharacter::DeathAction().Connect([&](EnemyCharacter* e) { deaths.push_back(e); });
  foe->Die();
  // 0.4 is neither of the radii the kit sets (0.25 normal, 0.3 fight), so a second death that
  // wrote either one would show.
  foe.capsule->SetRadius(0.4f);
  foe->Die();
  EXPECT_EQ(deaths, (std::vector<EnemyCharacter*>{foe.character, foe.character}));
  EXPECT_FLOAT_EQ(foe.capsule->radius(), 0.4f) << "the second death changed nothing on the enemy";
}

TEST_F(Fight, APlayerAnnouncesItsDeathAfterTheStateIsDeadAndTheRagdollOn) {
  Pair(3);
  auto* ragdoll = hero.object->AddComponent<RagdollController>();
  ragdoll->mainAnimator = hero.animator;
  hero->ragdollController = ragdoll;
  std::vector<std::string> seen;
  // The handler reads the state and the animator at the moment of the call, so announcing before
  // the ragdoll switch would record "Dead" alone. A disabled animator stands for the ragdoll being
  // on.
  Connection onPlayerDeath = PlayerCharacter::DeathAction().Connect([&](PlayerCharacter* p) {
    seen.push_back(std::string(CharacterStateName(p->CurrentState())) + (hero.animator->enabled() ? "" : " ragdoll"));
  });
  hero->Die();
  hero->Die();
  EXPECT_EQ(seen, (std::vector<std::string>{"Dead ragdoll", "Dead ragdoll"}));
}

TEST_F(Fight, TheRagdollSwitchGoesBothWaysWithTheListsLast) {
  Pair(3);
  GameObject* limb = GameObject::Create("UpperArm.R");
  // The limb is parented before the controller is added, so it is there to be found whenever the
  // lists fill themselves.
  limb->transform().SetParent(&hero.object->transform(), false);
  auto* limbBody = limb->AddComponent<Rigidbody>();
  auto* limbCollider = limb->AddComponent<BoxCollider>();
  auto* ragdoll = hero.object->AddComponent<RagdollController>();
  ragdoll->mainAnimator = hero.animator;
  ragdoll->SetRagdoll(true);
  EXPECT_FALSE(hero.animator->enabled());
  // Filled automatically, the lists also hold the main body and capsule, and win.
  EXPECT_FALSE(hero.body->isKinematic());
  EXPECT_TRUE(hero.capsule->enabled());
  EXPECT_FALSE(limbBody->isKinematic());
  EXPECT_TRUE(limbCollider->enabled());
  ragdoll->SetRagdoll(false);
  EXPECT_TRUE(hero.animator->enabled());
  EXPECT_TRUE(limbBody->isKinematic());
  EXPECT_FALSE(limbCollider->enabled());
  // With explicit lists of limbs only, the main body follows its own rule.
  ragdoll->rigidbodiesInChildren = {limbBody, nullptr};
  // Neither list now holds the main body or capsule, and the null body entry has to be skipped.
  // The main parts then go opposite to the limbs: ragdoll on makes the main body kinematic and its
  // capsule disabled.
  ragdoll->collidersInChildren = {limbCollider};
  ragdoll->SetRagdoll(true);
  EXPECT_TRUE(hero.body->isKinematic());
  EXPECT_FALSE(hero.capsule->enabled());
  ragdoll->SetRagdoll(false);
  EXPECT_FALSE(hero.body->isKinematic());
  EXPECT_TRUE(hero.capsule->enabled());
  EXPECT_TRUE(limbBody->isKinematic());
  EXPECT_FALSE(limbCollider->enabled());
}

TEST_F(Fight, ReachingTheArenaWalksToTheWaitingPointAndStopsThere) {
  Floor(-10, 10);
  auto p = Player();
  p->Initiate();
  std::vector<std::string> seen;
  // The notification is sent from inside ReachFightPoint, so state and waiting point must both be
  // set before it; the cast keeps only the whole part of x.
  Connection onPlayerReachFight = PlayerCharacter::ReachFightAction().Connect([&](PlayerCharacter* c) {
    seen.push_back(CharacterStateName(c->CurrentState()) + " " + std::to_string(static_cast<int>(c->fightWaitPoint().x)));
  });
  p->ReachFightPoint({3, 0, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"WaitFight 3"}));
  EXPECT_EQ(p.animator->TriggerCount("ToFightWalk"), 1);
  // 150 steps are 3 s, ample for 3 units at a cap of 3 units per second.
  Steps(150);
  EXPECT_EQ(p->CurrentState(), S::WaitFight);
  EXPECT_NEAR(p.object->transform().position().x, 3.0f, 0.15f);
  EXPECT_FALSE(p->RunToFightPointRoutineHandle().IsRunning());
}

// The handler re-enters the character: with the foe in reach and no wait, StartFight gets to Fight
// before ReachFightPoint returns, which must then not start its walk. The waiting point lies away
// from the foe, so a stray walk would show as negative x.
TEST_F(Fight, AFightStartedInsideTheArrivalNotificationStartsNoWalk) {
  Pair(0.6f);
  Connection onPlayerReachFight2 = PlayerCharacter::ReachFightAction().Connect([&](PlayerCharacter* c) { c->StartFight(0); });
  hero->ReachFightPoint({-5, 0, 0});
  EXPECT_EQ(hero->CurrentState(), S::Fight);
  EXPECT_FALSE(hero->RunToFightPointRoutineHandle());
  Steps(20);
  EXPECT_GT(hero.object->transform().position().x, -0.1f) << "nothing walks it to the waiting point";
}

TEST_F(Fight, StartFightStopsTheWalkToTheWaitingPoint) {
  Pair(0.6f);
  hero->ReachFightPoint({-5, 0, 0});
  Steps(3);
  // The walk is under way toward -5; left running, it would keep pushing the character away from
  // its opponent.
  hero->StartFight(0);
  EXPECT_FALSE(hero->RunToFightPointRoutineHandle().IsRunning());
}

TEST_F(Fight, AfterAWonFightTheCharacterFacesPlusXAndRunsAfterAShortDelay) {
  Pair(0.6f);
  hero->StartFight(0);
  // A kinematic body and a wrong yaw are set by hand so that StartRunAfterFight has something to
  // undo.
  hero.body->SetIsKinematic(true);
  hero.object->transform().SetLocalEulerAngles({0, 200, 0});
  hero->StartRunAfterFight();
  EXPECT_NEAR(hero.object->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_FALSE(hero.body->isKinematic());
  Steps(4);
  EXPECT_EQ(hero->CurrentState(), S::Fight) << "not before 0.1 s";
  // Four steps are 0.08 s and sixteen are 0.32 s, just outside both ends of the delay.
  Steps(12);
  EXPECT_EQ(hero->CurrentState(), S::Run) << "by 0.3 s";
}

}  // namespace

namespace {

TEST_F(Fight, AnOpponentRemovedFromTheSceneMidApproachEndsTheApproach) {
  Pair(6);
  hero->StartFight(0);
  Steps(3);
  // The routine is still running when its target goes away, so it must see the opponent as null
  // rather than keep using the old pointer.
  world.Destroy(foe.object);
  Steps(10);
  EXPECT_EQ(hero->CurrentState(), S::FightWalk) << "waits for a new opponent";
  EXPECT_EQ(hero->Opponent(), nullptr);
}

}  // namespace
