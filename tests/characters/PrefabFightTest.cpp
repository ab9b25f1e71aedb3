// A fight between the game's own figures (assets/prefabs and their animation): the fight clips'
// events land the blows until one figure dies, and its ragdoll comes to rest as one figure.
#include "CharactersTestKit.h"
#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/physics/Joint.h"

using namespace ragdoll_test;

namespace {

using PrefabFight = PrefabScene;

TEST_F(PrefabFight, TwoFightersTradeBlowsUntilOneDiesAndItsRagdollComesToRestAsOneFigure) {
  BoxGround();
  GameObject::Create("VFX")->AddComponent<VFXManager>();
  Duel duel = StartDuel(2);
  PrefabFigure& heroFigure = duel.heroFigure;
  PrefabFigure& foeFigure = duel.foeFigure;
  ASSERT_TRUE(heroFigure.root && foeFigure.root);
  PlayerCharacter* hero = duel.hero;
  EnemyCharacter* foe = duel.foe;
  ASSERT_TRUE(hero && foe);

  int deaths = 0;
  Connection onEnemyDeath = EnemyCharacter::DeathAction().Connect([&](EnemyCharacter*) { ++deaths; });
  Connection onPlayerDeath = PlayerCharacter::DeathAction().Connect([&](PlayerCharacter*) { ++deaths; });
  for (int step = 0; step < 1500 && deaths == 0; ++step) Steps(1);  // the fight clips land the blows
  ASSERT_EQ(deaths, 1);
  const bool heroLost = hero->IsDead();
  CharacterBase* winner = heroLost ? static_cast<CharacterBase*>(foe) : hero;
  const PrefabFigure& loser = heroLost ? heroFigure : foeFigure;
  EXPECT_EQ(winner->CurrentState(), CharacterState::Fight) << "the winner stays in its fight";
  EXPECT_FALSE(loser.animator->enabled()) << "the ragdoll took over";
  EXPECT_TRUE(loser.body->isKinematic());
  const Vector3 diedAt = loser.root->transform().position();

  float spread = 0, fastest = 0, lowestInFall = 1e9f, lowestAtRest = 1e9f;
  for (int i = 0; i < 300; ++i) {  // a figure killed mid-blow may roll for a few seconds
    Steps(1);
    spread = std::max(spread, loser.Spread());
    const bool resting = i >= 250;  // the last second
    if (resting) fastest = std::max(fastest, loser.FastestLimb());
    float& lowest = resting ? lowestAtRest : lowestInFall;
    lowest = std::min(lowest, loser.LowestLimbPoint());
  }
  EXPECT_LT(spread, 1.4f) << "no limb flies off (the figure is 1.15 tall)";
  EXPECT_LT(fastest, 0.15f) << "at rest";
  EXPECT_GT(lowestInFall, -0.06f) << "a limb landing hard dips into the ground a little, never through";
  EXPECT_GT(lowestAtRest, -0.01f) << "at rest every limb lies on the ground";
  EXPECT_LT(loser.Limb("Head")->transform().position().y, 0.45f) << "collapsed, not standing";
  EXPECT_LT(Math::Distance(loser.Limb("Pelvis")->transform().position(), diedAt), 1.5f) << "lies where it died";
}

}  // namespace

namespace {

TEST_F(PrefabFight, TheFightClipsLandTheBlowsByThemselves) {
  BoxGround();
  auto* vfx = GameObject::Create("VFX")->AddComponent<VFXManager>();  // the kit makes none
  Duel duel = StartDuel(1.5f);
  ASSERT_TRUE(duel.heroFigure.root && duel.foeFigure.root);
  PlayerCharacter* hero = duel.hero;
  EnemyCharacter* foe = duel.foe;
  int deaths = 0, heroHits = 0, foeHits = 0;
  Connection onEnemyDeath2 = EnemyCharacter::DeathAction().Connect([&](EnemyCharacter*) { ++deaths; });
  Connection onPlayerDeath2 = PlayerCharacter::DeathAction().Connect([&](PlayerCharacter*) { ++deaths; });
  Connection onHeroHealthChanged = hero->HealthChanged.Connect([&] { ++heroHits; });
  Connection onFoeHealthChanged = foe->HealthChanged.Connect([&] { ++foeHits; });
  float firstBlowAt = -1;
  int steps = 0;
  for (; steps < 1500 && deaths == 0; ++steps) {
    Steps(1);
    if (firstBlowAt < 0 && heroHits + foeHits > 0) firstBlowAt = steps * kStep;
  }
  ASSERT_EQ(deaths, 1) << "someone died within 30 s of fighting";
  EXPECT_TRUE(hero->IsDead() != foe->IsDead());
  EXPECT_EQ(std::max(heroHits, foeHits), 3) << "the third blow kills";
  EXPECT_LT(firstBlowAt, 3.0f) << "blows begin soon after the fighters meet";
  EXPECT_EQ(vfx->fightRequests().count, static_cast<size_t>(heroHits + foeHits)) << "a hit effect per blow";
  // Three blows at 0.6-0.9 s apart, after the walk up: a few seconds, not a blow a frame.
  EXPECT_GT(steps * kStep, 1.5f);
  EXPECT_LT(steps * kStep, 10.0f);
}

}  // namespace
