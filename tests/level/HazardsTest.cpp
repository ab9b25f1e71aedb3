// The water and the laser on the real physics, built from the game's prefabs: what falls in the
// water splashes once per entering collider and is gone 4 seconds later; the beam kills every
// character until its button is touched; without a gate the waiting squad never leaves; and bad
// hazard data is one log line.
#include "LevelTestKit.h"
#include "audio/AudioTestKit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "level/DeathGround.h"
#include "level/Laser.h"
#include "squad/CharactersManager.h"

using namespace hazard_test;
using S = CharacterState;

namespace {

constexpr int kStepsPerSecond = 50;  // chartest::kStep is 0.02 s

// A loose body on the default layer: a box, and a ball on a child when `twoColliders`.
GameObject* Crate(const Vector3& at, float mass, bool twoColliders = false) {
  GameObject* o = GameObject::Create("Crate");
  o->transform().SetPosition(at);
  o->AddComponent<Rigidbody>()->SetMass(mass);
  o->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
  if (twoColliders) {
    auto ball = GameObject::CreateDetached("Ball");
    ball->transform().SetLocalPosition({0.0f, 0.35f, 0.0f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.15f);
    o->AddChild(std::move(ball));
  }
  return o;
}

class Water : public HazardWorld {
 protected:
  void SetUp() override {
    HazardWorld::SetUp();
    pool = Place("DeathGround", {0, 0, 0});
    ASSERT_NE(pool, nullptr);
    water = pool->GetComponent<DeathGround>();
    ASSERT_NE(water, nullptr);
    Floor(-6, 6, -1.5f);  // the pool's bed
  }
  // Steps until the first splash appears (at most `limit` steps); the number of steps taken.
  int StepsToFirstSplash(int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
      Steps(1);
      if (CountRoots("WaterDropSplash") > 0) return i;
    }
    return -1;
  }
  GameObject* pool = nullptr;
  DeathGround* water = nullptr;
};

TEST_F(Water, WhatFallsInSplashesOncePerColliderAndIsGoneFourSecondsLater) {
  struct Case {
    const char* what;
    float mass;
    bool twoColliders;
    int splashes;
  };
  for (const Case& c : {Case{"a pebble", 0.1f, false, 1}, Case{"a figure's weight", 1.0f, false, 1},
                        Case{"a heavy crate", 10.0f, false, 1}, Case{"a crate with a ball on top", 4.0f, true, 2}}) {
    SCOPED_TRACE(c.what);
    Handle<GameObject> crate(Crate({0.5f, 0.8f, 0}, c.mass, c.twoColliders));
    const int entry = StepsToFirstSplash();
    ASSERT_GT(entry, 0) << "the crate reached the water";
    Steps(10);  // the ball on top enters a moment later
    std::vector<GameObject*> splashes = Copies("WaterDropSplash");
    ASSERT_EQ(static_cast<int>(splashes.size()), c.splashes) << "one splash per entering collider";
    const float scale = water->massToScale.Evaluate(c.mass);
    for (GameObject* s : splashes) {
      EXPECT_NEAR(s->transform().localScale().x, scale, 1e-4f) << "the curve's scale for the mass";
      EXPECT_NEAR(s->transform().position().y, water->collider->bounds().max().y, 0.02f) << "on the surface";
    }
    Steps(kStepsPerSecond - 10 - 5);  // 45 steps after the first splash
    EXPECT_GT(CountRoots("WaterDropSplash"), 0) << "a splash lives a second";
    Steps(15);
    EXPECT_EQ(CountRoots("WaterDropSplash"), 0) << "and then vanishes";
    Steps(4 * kStepsPerSecond - 60 - 5);
    EXPECT_TRUE(crate) << "still there just before 4 seconds";
    Steps(8);
    EXPECT_FALSE(crate) << "removed 4 seconds after it fell in";
    Steps(kStepsPerSecond);
  }
}

TEST_F(Water, EachSplashIsHeardAndABodylessColliderIsNot) {
  audio_test::RecordingSink sink;
  Handle<GameObject> crate(Crate({0.5f, 0.8f, 0}, 1.0f, true));
  ASSERT_GT(StepsToFirstSplash(), 0);
  Steps(10);
  EXPECT_EQ(sink.Played(), std::vector<SoundId>(2, SoundId::Splash)) << "the box, then the ball on top";
  GameObject* loose = GameObject::Create("LoosePiece");
  water->triggerDetector->TriggerEnterActionDetailed.Invoke(*loose->AddComponent<BoxCollider>());
  EXPECT_EQ(sink.Played().size(), 2u);
}

TEST_F(Water, AColliderWithoutABodyNeitherSplashesNorGoes) {
  GameObject* loose = GameObject::Create("LoosePiece");
  loose->transform().SetPosition({0, -0.5f, 0});
  auto* piece = loose->AddComponent<BoxCollider>();
  Handle<GameObject> kept(loose);
  water->triggerDetector->TriggerEnterActionDetailed.Invoke(*piece);
  Steps(5 * kStepsPerSecond);
  EXPECT_EQ(CountRoots("WaterDropSplash"), 0);
  EXPECT_TRUE(kept);
}

TEST_F(Water, AnObjectDestroyedBeforeItsTimeIsLeftAloneAndTheOthersStillGo) {
  Handle<GameObject> first(Crate({-1.0f, 0.8f, 0}, 1.0f));
  Handle<GameObject> second(Crate({1.0f, 0.8f, 0}, 1.0f));
  ASSERT_GT(StepsToFirstSplash(), 0);
  Steps(10);
  World::Current().Destroy(first.Get());
  Steps(1);
  ASSERT_FALSE(first);
  Steps(4 * kStepsPerSecond);
  EXPECT_FALSE(second);
}

TEST_F(Water, ADrownedCharacterIsAnnouncedAsDestroyedNotAsDead) {
  auto runner = Player({.position = {-3.5f, 0.02f, 0}, .startState = S::Run});
  Floor(-6, -2, 0.0f);  // a ledge the runner runs off into the water
  runner->Initiate();
  std::vector<CharacterBase*> destroyed;
  int deaths = 0;
  Connection onCharacterDestroyed = CharacterBase::DestroyedAction().Connect([&](CharacterBase* c) { destroyed.push_back(c); });
  Connection onPlayerDeath = PlayerCharacter::DeathAction().Connect([&](PlayerCharacter*) { ++deaths; });
  Handle<PlayerCharacter> handle(runner.character);
  ASSERT_GT(StepsToFirstSplash(200), 0) << "the runner fell into the water";
  EXPECT_NE(runner->CurrentState(), S::Dead) << "the water does not kill, it removes";
  Steps(4 * kStepsPerSecond + 5);
  EXPECT_FALSE(handle);
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0], static_cast<CharacterBase*>(runner.character));
  EXPECT_EQ(deaths, 0);
}

class LaserBeam : public HazardWorld {
 protected:
  void SetUp() override {
    HazardWorld::SetUp();
    Floor(-10, 10, 0.0f);
    GameObject* root = Place("Laser", {0, 0, 0});
    ASSERT_NE(root, nullptr);
    laser = root->GetComponent<Laser>();
    ASSERT_NE(laser, nullptr);
  }
  chartest::Figure<PlayerCharacter> Runner(float x) {
    auto f = Player({.position = {x, 0.02f, 0}, .startState = S::Run});
    f->Initiate();
    return f;
  }
  Laser* laser = nullptr;
};

TEST_F(LaserBeam, KillsPlayersAndEnemiesAlikeUntilItsButtonIsTouched) {
  auto runner = Runner(-3.0f);
  // The enemy stands in the beam beside the running line, out of the runner's way.
  auto enemy = Enemy({.position = {0.0f, 0.02f, 0.7f}});
  enemy->Initiate();
  int playerDeaths = 0, enemyDeaths = 0;
  Connection onPlayerDeath2 = PlayerCharacter::DeathAction().Connect([&](PlayerCharacter*) { ++playerDeaths; });
  Connection onEnemyDeath = EnemyCharacter::DeathAction().Connect([&](EnemyCharacter*) { ++enemyDeaths; });
  Steps(2 * kStepsPerSecond);
  EXPECT_EQ(enemy->CurrentState(), S::Dead) << "an enemy standing in the beam";
  EXPECT_EQ(runner->CurrentState(), S::Dead) << "a runner that ran into it";
  EXPECT_NEAR(runner.object->transform().position().x, 0.0f, 0.6f) << "it died at the beam";
  EXPECT_EQ(playerDeaths, 1);
  EXPECT_EQ(enemyDeaths, 1);

  // A crate dropped on the button (at its back edge, so it lands off the running line) switches
  // the laser off for good: the button turns green and the next runner passes.
  World::Current().Destroy(runner.object);
  Crate({-1.6f, 2.4f, 0.5f}, 1.0f);
  Steps(kStepsPerSecond);
  ASSERT_NE(laser->buttonMeshRenderer.Get(), nullptr);
  EXPECT_EQ(laser->buttonMeshRenderer->color, laser->buttonMaterialGreen);
  EXPECT_FALSE(laser->laserObject->activeSelf());
  auto second = Runner(-3.0f);
  Steps(3 * kStepsPerSecond);
  EXPECT_EQ(second->CurrentState(), S::Run);
  EXPECT_GT(second.object->transform().position().x, 2.0f) << "ran through where the beam was";
  EXPECT_EQ(playerDeaths, 1);
}

TEST_F(LaserBeam, RunnersPassUnderItsButtonWithoutSwitchingItOff) {
  auto runner = Runner(-3.0f);
  Steps(2 * kStepsPerSecond);
  EXPECT_EQ(runner->CurrentState(), S::Dead);
  EXPECT_TRUE(laser->laserObject->activeSelf()) << "the button hangs above a runner's head";
}

TEST_F(LaserBeam, WithoutAButtonItStaysOnForTheWholeLevel) {
  // The same laser with its button taken away before it wakes.
  PrefabRef ref = PrefabLibrary::Load("Laser");
  ASSERT_TRUE(ref);
  auto copy = std::make_shared<Prefab>(*ref);
  copy->description["components"][0]["fields"]["buttonTrigger"] = nullptr;
  GameObject* other = Instantiate(PrefabRef(copy), Vector3(5, 0, 0), Math::Identity);
  ASSERT_NE(other, nullptr);
  Crate({3.4f, 2.4f, 0}, 1.0f);  // lands where its button was
  Steps(10 * kStepsPerSecond);
  auto late = Player({.position = {5.0f, 0.02f, 0}, .startState = S::Run});
  late->Initiate();
  Steps(5);
  EXPECT_EQ(late->CurrentState(), S::Dead);
}

using NoGate = HazardWorld;

TEST_F(NoGate, ALevelWithoutAGateNeverReleasesItsWaitingCharactersOnlyTheOthersMove) {
  Floor(-10, 30, 0.0f);
  auto waiting = Player({.position = {0, 0.02f, 0}, .name = "Waiting"});
  auto trapped = Player({.position = {-4, 0.02f, 0}, .startState = S::WaitRescue, .name = "Trapped"});
  auto runner = Player({.position = {2, 0.02f, 0}, .startState = S::Run, .name = "Runner"});  // ahead of them
  LogCapture log;  // the runner's start state is reported by the manager
  GameObject::Create("CharactersManager")->AddComponent<CharactersManager>();
  Steps(5 * kStepsPerSecond);
  EXPECT_EQ(waiting->CurrentState(), S::WaitStart);
  EXPECT_NEAR(waiting.object->transform().position().x, 0.0f, 0.05f);
  EXPECT_EQ(trapped->CurrentState(), S::WaitRescue);
  EXPECT_GT(runner.object->transform().position().x, 8.0f) << "a character that starts running runs";
}

TEST(HazardData, MissingPartsAreOneLogLineAndNoCrash) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> build;  // on a detached object: it wakes whole
    const char* line;
  };
  const Case cases[] = {
      {"a laser without a beam", [](GameObject& o) { o.AddComponent<Laser>(); },
       "Laser on \"Hazard\": killTrigger is not set, the beam kills nothing"},
      {"water without its volume",
       [](GameObject& o) { o.AddComponent<DeathGround>()->massToScale = AnimationCurve::Linear(0, 0, 1, 1); },
       "DeathGround on \"Hazard\": triggerDetector is not set, the water swallows nothing"},
      {"water whose curve has no keys",
       [](GameObject& o) { o.AddComponent<DeathGround>()->triggerDetector = o.AddComponent<TriggerDetector>(); },
       "DeathGround on \"Hazard\": massToScale has no keys, splashes keep their own size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    world.CreateScene("Test");
    LogCapture log;
    auto detached = GameObject::CreateDetached("Hazard");
    c.build(*detached);
    GameObject* o = world.activeScene()->AddRoot(std::move(detached));
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, c.line), 1);
    if (auto* laser = o->GetComponent<Laser>()) laser->Disable();  // nothing to switch off
  }
}

}  // namespace
