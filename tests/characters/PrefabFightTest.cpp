// A fight between the game's own figures (assets/prefabs): blows are the clip events' operations,
// called by name as a fight clip calls them, until one figure dies and its ragdoll comes to rest.
#include "CharactersTestKit.h"
#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/physics/Joint.h"

using namespace ragdoll_test;

namespace {

class PrefabFight : public PrefabScene {
 protected:
  void TearDown() override {
    PlayerCharacter::DeathAction.Clear();
    EnemyCharacter::DeathAction.Clear();
    PrefabScene::TearDown();
  }
  // Calls a clip event's operation by name on the figure's components, as the Animator does.
  static void ClipEvent(GameObject* figure, const std::string& operation) {
    for (auto& component : figure->components()) {
      const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*component)));
      if (const OperationInfo* op = type ? type->FindOperation(operation) : nullptr) op->call(*component);
    }
  }
};

TEST_F(PrefabFight, TwoFightersTradeBlowsUntilOneDiesAndItsRagdollComesToRestAsOneFigure) {
  BoxGround();
  Figure heroFigure = Spawn("PlayerCharacter", {-2, 0.02f, 0});
  Figure foeFigure = Spawn("EnemyCharacter", {2, 0.02f, 0});
  ASSERT_TRUE(heroFigure.root && foeFigure.root);
  auto* hero = heroFigure.root->GetComponent<PlayerCharacter>();
  auto* foe = foeFigure.root->GetComponent<EnemyCharacter>();
  ASSERT_TRUE(hero && foe);
  hero->Initiate();
  foe->Initiate();
  hero->SetOpponent(foe);
  foe->SetOpponent(hero);
  Steps(5);
  hero->StartFight(0);
  foe->StartFight(0);

  int deaths = 0;
  EnemyCharacter::DeathAction.Add([&](EnemyCharacter*) { ++deaths; });
  PlayerCharacter::DeathAction.Add([&](PlayerCharacter*) { ++deaths; });
  // The fight clips land a blow every 0.6-0.9 s: here 0.62 s for the hero, 0.84 s for the enemy.
  const char* const heroBlows[] = {"AnimationPoint_RightPunch", "AnimationPoint_LeftPunch", "AnimationPoint_RightLegPunch"};
  float heroClock = 0, foeClock = 0;
  int heroBlow = 0;
  for (int step = 0; step < 800 && deaths == 0; ++step) {
    Steps(1);
    if (hero->CurrentState() == CharacterState::Fight && (heroClock += kStep) >= 0.62f) {
      heroClock = 0;
      ClipEvent(heroFigure.root, heroBlows[heroBlow++ % 3]);
    }
    if (foe->CurrentState() == CharacterState::Fight && (foeClock += kStep) >= 0.84f) {
      foeClock = 0;
      ClipEvent(foeFigure.root, "AnimationPoint_LeftPunch");
    }
  }
  ASSERT_EQ(deaths, 1);
  EXPECT_TRUE(foe->IsDead());
  EXPECT_EQ(hero->Health(), 1) << "two enemy blows landed before the hero's third";
  EXPECT_EQ(hero->CurrentState(), CharacterState::Fight);
  EXPECT_FALSE(foeFigure.animator->enabled()) << "the ragdoll took over";
  EXPECT_TRUE(foeFigure.body->isKinematic());

  float spread = 0, fastest = 0, lowestInFall = 1e9f, lowestAtRest = 1e9f;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    spread = std::max(spread, foeFigure.Spread());
    const bool resting = i >= 150;  // the last second
    if (resting) fastest = std::max(fastest, foeFigure.FastestLimb());
    float& lowest = resting ? lowestAtRest : lowestInFall;
    lowest = std::min(lowest, foeFigure.LowestLimbPoint());
  }
  EXPECT_LT(spread, 1.4f) << "no limb flies off (the figure is 1.15 tall)";
  EXPECT_LT(fastest, 0.15f) << "at rest";
  EXPECT_GT(lowestInFall, -0.06f) << "a limb landing hard dips into the ground a little, never through";
  EXPECT_GT(lowestAtRest, -0.01f) << "at rest every limb lies on the ground";
  EXPECT_LT(foeFigure.Limb("Head")->transform().position().y, 0.45f) << "collapsed, not standing";
  EXPECT_LT(std::fabs(foeFigure.Limb("Pelvis")->transform().position().x - 2.0f), 2.0f)
      << "the body stays where it fell";
}

}  // namespace
