// The rules of the movement zones, case by case, on the real physics with bodies built in code.
#include <cmath>

#include "LevelTestKit.h"
#include "camera/CameraController.h"
#include "app/ComponentTable.h"
#include "app/Session.h"
#include "engine/Log.h"
#include "engine/SceneFile.h"
#include "level/ForceConstantZone.h"
#include "level/PlayerRescueZone.h"
#include "level/RunlessZone.h"
#include "level/Teleport.h"
#include "level/Trampoline.h"

namespace {

using S = CharacterState;
using zone_test::kStep;
using zone_test::ZoneWorld;

// A force zone on `detector` that gives `state` and pushes with `force` as a velocity change.
ForceConstantZone* Zone(TriggerDetector* detector, S state, Vector3 force = {0, 0, 0}) {
  // Built detached so the detector is wired before AddRoot brings the zone to life; a zone that
  // starts without one logs a warning and pushes nothing.
  auto o = GameObject::CreateDetached("Zone");
  auto* zone = o->AddComponent<ForceConstantZone>();
  zone->triggerDetector = detector;
  zone->characterState = state;
  zone->force = force;
  zone->forceMode = ForceMode::VelocityChange;
  World::Current().activeScene()->AddRoot(std::move(o));
  return zone;
}

// One row: a figure in state `before` meets a zone that gives state `zone`. `after` is its state
// one step later, and `announced` tells whether RescueAction must have fired, which the rows
// expect just for a prisoner who is freed.
struct EntryCase {
  const char* what;
  S zone;
  S before;
  float y;  // where the figure stands: on the floor (0) or in the air
  S after;
  bool announced;
};

class ForceZoneEntry : public ZoneWorld, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ForceZoneEntry, GivesSquadMembersTheZonesStateOnlyForFlyAndSwim) {
  const EntryCase& c = GetParam();
  int announced = 0;
  Connection onPlayerRescue = PlayerCharacter::RescueAction().Connect([&](PlayerCharacter*) { ++announced; });
  // The volume spans x from -2 to 2 and y from -1 to 3, so figures at y = 0 and y = 1 both start
  // inside and enter on the first step.
  Zone(Volume({0, 1, 0}, {4, 4, 2}), c.zone, {1, 0, 0});
  PlayerCharacter* p = Figure<PlayerCharacter>({0, c.y, 0}, c.before);
  Steps(1);
  EXPECT_EQ(p->CurrentState(), c.after) << c.what;
  EXPECT_EQ(announced, c.announced ? 1 : 0) << c.what;
  Steps(4);
  // The push adds force times step length, 1 * 0.02, on each step. The four steps after the entry
  // give 0.08 by themselves, which is above the 0.05 asked for.
  EXPECT_GT(p->rigidbody->velocity().x, 0.05f) << "every body inside is pushed, whatever its state: " << c.what;
}

// Test names may hold only letters, digits and underscores, so the index makes the name and `what`
// goes into the failure messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForceZoneEntry,
    ::testing::Values(EntryCase{"a Fly zone frees a trapped one into Fly", S::Fly, S::WaitRescue, 0, S::Fly, true},
                      EntryCase{"a Swim zone frees a trapped one into Swim", S::Swim, S::WaitRescue, 0, S::Swim, true},
                      EntryCase{"another zone leaves a trapped one trapped", S::Run, S::WaitRescue, 0, S::WaitRescue, false},
                      EntryCase{"a runner starts to fly", S::Fly, S::Run, 0, S::Fly, false},
                      EntryCase{"a faller starts to swim", S::Swim, S::Fall, 1, S::Swim, false},
                      EntryCase{"a climber keeps climbing in a Fly zone", S::Fly, S::Climb, 1, S::Climb, false},
                      EntryCase{"a climber keeps climbing in a Swim zone", S::Swim, S::Climb, 1, S::Climb, false},
                      EntryCase{"a Fall zone changes nothing", S::Fall, S::Run, 0, S::Run, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// `enemy` chooses the kind of figure, and `before` is the state it holds at the moment it leaves,
// not the one it had on entering.
struct ExitCase {
  const char* what;
  S zone;
  bool enemy;
  S before;
  S after;
};

class ForceZoneExit : public ZoneWorld, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ForceZoneExit, LeavingASwimZoneSetsRunUnlessClimbing) {
  const ExitCase& c = GetParam();
  Zone(Volume({0, 2, 0}, {4, 3, 2}), c.zone);
  // Both branches of ?: need a common type, and the two pointer types are unrelated to each other;
  // casting one to the base lets the other convert to it.
  CharacterBase* figure = c.enemy ? static_cast<CharacterBase*>(Figure<EnemyCharacter>({0, 1.5f, 0}, c.before))
                                  : Figure<PlayerCharacter>({0, 1.5f, 0}, c.before);
  Steps(1);
  figure->SetCurrentState(c.before);  // what entering did is not the point here
  figure->rigidbody->SetPosition({10, 1.5f, 0});
  Steps(1);
  EXPECT_EQ(figure->CurrentState(), c.after) << c.what;
}

// The second row differs from the rule for entering: a zone does not change an enemy's state on
// the way in, yet leaving a Swim zone sets Run on an enemy too.
INSTANTIATE_TEST_SUITE_P(Cases, ForceZoneExit,
                         ::testing::Values(ExitCase{"a swimmer runs again", S::Swim, false, S::Swim, S::Run},
                                           ExitCase{"an enemy leaving a current runs", S::Swim, true, S::Swim, S::Run},
                                           ExitCase{"a climber keeps climbing", S::Swim, false, S::Climb, S::Climb},
                                           ExitCase{"leaving a Fly zone changes nothing", S::Fly, true, S::Fly, S::Fly}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ZoneWorld, EnteringAZoneNeverChangesAnEnemysState) {
  Zone(Volume({0, 1, 0}, {4, 4, 2}), S::Fly);
  EnemyCharacter* e = Figure<EnemyCharacter>({0, 1, 0}, S::WaitFight);
  Steps(2);
  EXPECT_EQ(e->CurrentState(), S::WaitFight);
}

TEST_F(ZoneWorld, ABodyWithTwoCollidersIsPushedOncePerStepAndLeavesWithEitherCollider) {
  ForceConstantZone* zone = Zone(Volume({0, 1, 0}, {4, 4, 2}), S::NotInitiated, {5, 0, 0});
  Rigidbody* ball = Ball({0, 1, 0});
  auto second = GameObject::CreateDetached("Second");
  // Half a unit above the first sphere, which puts it at y = 1.5, still inside the volume, so both
  // colliders of the one body touch the zone.
  second->transform().SetLocalPosition({0, 0.5f, 0});
  second->AddComponent<SphereCollider>()->SetRadius(0.2f);
  GameObject* secondObject = ball->gameObject()->AddChild(std::move(second));
  Steps(1);
  ASSERT_EQ(zone->affectedRigidbodies().size(), 1u);
  // Read after the entry step, so the difference below covers five full steps however much the
  // entry step itself pushed. That gives 5 * 5 * 0.02 = 0.5; a push per collider would give 1.0.
  const float before = ball->velocity().x;
  Steps(5);
  EXPECT_NEAR(ball->velocity().x - before, 5 * 5 * kStep, 1e-3f) << "5 steps of 5 per second, not twice that";
  // Only the second collider leaves: the body is out of the zone's books.
  secondObject->SetActive(false);
  // The zone keeps bodies, not a count of their colliders, so one collider's exit removes the body
  // although the other has not left.
  Steps(1);
  EXPECT_TRUE(zone->affectedRigidbodies().empty());
  // Starting again from rest makes any further push show up as a speed other than 0.
  ball->SetVelocity({0, 0, 0});
  Steps(3);
  EXPECT_FLOAT_EQ(ball->velocity().x, 0.0f) << "no longer pushed, though its first collider is still inside";
}

TEST_F(ZoneWorld, ABodyDestroyedInsideAZoneIsDroppedAtTheNextStep) {
  ForceConstantZone* zone = Zone(Volume({0, 1, 0}, {4, 4, 2}), S::NotInitiated, {5, 0, 0});
  Rigidbody* ball = Ball({0, 1, 0});
  Steps(2);
  ASSERT_EQ(zone->affectedRigidbodies().size(), 1u);
  // The ball dies inside the volume without having moved out of it. From here `ball` must not be
  // read, so the check goes through the zone's own list, which would otherwise keep a body that no
  // longer exists.
  world.Destroy(ball->gameObject());
  Steps(2);
  EXPECT_TRUE(zone->affectedRigidbodies().empty());
}

// An empty `walls` is a clear line. Otherwise the wall nearest the ray's start decides, so what
// counts is the x values, not the order of the entries.
struct SightCase {
  const char* what;
  std::vector<std::pair<float, int>> walls;  // x of a thin wall between the ray's start and the body, its layer
  bool pushed;
};

class LineOfSight : public ZoneWorld, public ::testing::WithParamInterface<SightCase> {};

TEST_P(LineOfSight, OnlyTheClosestHitOfTheRayCanBlockThePush) {
  const SightCase& c = GetParam();
  // The zone object stands left of its volume: the ray starts at the volume's left edge.
  auto o = GameObject::CreateDetached("Zone");
  o->transform().SetPosition({-6, 1, 0});
  auto* zone = o->AddComponent<ForceConstantZone>();
  // The volume is 6 wide around x = 0, so its left edge and the ray's start are at x = -3. The
  // ball stands at x = 2, and the walls of the cases lie between.
  zone->triggerDetector = Volume({0, 1, 0}, {6, 2, 2});
  // The push goes along z, across the ray, so a pushed ball does not run into the walls, and its z
  // speed alone tells whether it was pushed.
  zone->force = {0, 0, 4};
  zone->forceMode = ForceMode::VelocityChange;
  zone->needNoObjectsBetween = true;
  // `layersCheck` is what the ray can see and `layersBlock` what stops the push. With a Default
  // wall at -1 and a Ground wall at 0.5, the closest hit is the Default one, which does not block,
  // so the ball is pushed. A wall on Enemy is in neither mask and the ray passes it.
  zone->layersCheck = (1 << level_test::kDefault) | (1 << level_test::kGround);
  zone->layersBlock = 1 << level_test::kGround;
  world.activeScene()->AddRoot(std::move(o));
  for (auto [x, layer] : c.walls) Wall({x, 1, 0}, {0.1f, 1.8f, 1.8f}, layer);
  Rigidbody* ball = Ball({2, 1, 0});
  Steps(3);
  EXPECT_NEAR(zone->pointForCheckRay().x, -3.0f, 1e-4f);
  EXPECT_EQ(ball->velocity().z > 0.01f, c.pushed) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineOfSight,
    ::testing::Values(SightCase{"a clear line", {}, true},
                      SightCase{"a blocking wall between", {{0.0f, level_test::kGround}}, false},
                      SightCase{"a non-blocking wall in front of a blocking one",
                                {{-1.0f, level_test::kDefault}, {0.5f, level_test::kGround}}, true},
                      SightCase{"a wall the ray does not see", {{0.0f, level_test::kEnemy}}, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ZoneWorld, LeavingAnyNoRunZoneLetsTheCharacterRunEvenInsideAnother) {
  auto runless = [&](const Vector3& center) {
    GameObject* o = GameObject::Create("Runless");
    o->layer = level_test::kTriggerZone;
    o->transform().SetPosition(center);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(true);
    o->AddComponent<RunlessZone>();
    return o;
  };
  // The two zones cover x from -1 to 1 and from 0 to 2, so the figure at 0.5 stands in both.
  runless({0, 1, 0});
  GameObject* second = runless({1, 1, 0});
  PlayerCharacter* p = Figure<PlayerCharacter>({0.5f, 0, 0}, S::Run);
  Steps(1);
  EXPECT_TRUE(p->IsRunBlockedByZone);
  second->transform().SetPosition({10, 1, 0});  // the second zone moves away: an exit
  Steps(1);
  // The figure is still inside the first zone here. The block is a single flag that any exit
  // clears, so overlapping zones do not add up.
  EXPECT_FALSE(p->IsRunBlockedByZone) << "zones are not counted";
}

TEST_F(ZoneWorld, ANoRunZoneHoldsAFigureThatLandsInItUntilTheGroundUnderItGoes) {
  // A shelf (top at y = 5) with a no-run zone on it; the part under the zone is a trapdoor.
  Wall({-5, 4.5f, 0}, {6, 1, 2}, level_test::kGround);
  // Covers x from -2 to 4, wider than the zone's -1 to 3, so removing it takes away the ground
  // under the whole zone.
  GameObject* trapdoor = Wall({1, 4.5f, 0}, {6, 1, 2}, level_test::kGround);
  GameObject* zone = GameObject::Create("Runless");
  zone->layer = level_test::kTriggerZone;
  zone->transform().SetPosition({1, 6, 0});
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize({4, 2, 2});
  box->SetIsTrigger(true);
  zone->AddComponent<RunlessZone>();
  // A runner at full speed drops in from above, the way the squad falls through a hole.
  PlayerCharacter* p = Figure<PlayerCharacter>({-0.5f, 6.5f, 0}, S::Fall);
  // Set after Figure has called Initiate, replacing its limit of 3. The start velocity of 2.2
  // equals the new limit, so the runner arrives already at full speed.
  p->runForce = {20, 0, 0};
  p->maxVelocity = 2.2f;
  p->rigidbody->SetUseGravity(true);
  p->capsuleCollider->SetFriction(0);  // as the squad's prefab has it
  p->rigidbody->SetVelocity({2.2f, 0, 0});
  // A fall of 1.5 takes about 0.55 s under ordinary gravity, and 30 steps are 0.6 s. At speed 2.2
  // that carries it some 1.2 to the right, to about x = 0.7, inside the zone.
  Steps(30);
  ASSERT_EQ(p->CurrentState(), S::Run) << "it landed";
  const float landedX = p->transform().position().x;
  EXPECT_LT(landedX, 2.5f) << "it landed inside the zone";
  p->rigidbody->SetVelocity({1.0f, 0, 0});  // bumped by a squad mate landing beside it
  Steps(1500);  // 30 s
  EXPECT_TRUE(p->IsRunBlockedByZone);
  EXPECT_NEAR(p->transform().position().x, landedX, 0.5f) << "it came to rest where it landed";
  EXPECT_LT(std::fabs(p->rigidbody->velocity().x), 0.01f);

  // Put below the floor, whose top is at y = 0, so the trapdoor is not in the way of the fall.
  // Dropping under y = 5 also takes the figure out of the zone, and that exit lifts the block.
  trapdoor->transform().SetPosition({1, -20, 0});  // the hole opens
  // These 3 s hold a fall of 5, about 1 s, and leave the rest for getting back above speed 2,
  // close to the limit of 2.2.
  Steps(150);
  EXPECT_LT(p->transform().position().y, 0.1f) << "it fell to the floor below";
  EXPECT_FALSE(p->IsRunBlockedByZone);
  EXPECT_EQ(p->CurrentState(), S::Run);
  EXPECT_GT(p->rigidbody->velocity().x, 2.0f) << "and runs on";
}

TEST_F(ZoneWorld, ARescueZoneIgnoresItsPrisonerAndOtherPrisonersAndFreesWithTheRescuersState) {
  PlayerCharacter* prisoner = Figure<PlayerCharacter>({0, 0, 0}, S::WaitRescue, "Prisoner");
  TriggerDetector* detector = Volume({0, 1, 0}, {3, 2, 2});
  // The rescue destroys the detector's object, so a handle is kept: it tests false afterwards,
  // where the raw `detector` could not be asked.
  Handle<GameObject> detectorObject(detector->gameObject());
  auto* zone = Make<PlayerRescueZone>("Cage", {0, 0, 0}, [&](PlayerRescueZone& z) {
    z.triggerDetector = detector;
    z.playerCharacterToActivate = prisoner;
  });
  Steps(2);
  EXPECT_TRUE(zone->gameObject()->activeSelf()) << "its own prisoner inside does not count";
  PlayerCharacter* other = Figure<PlayerCharacter>({1, 0, 0}, S::WaitRescue, "OtherPrisoner");
  Steps(2);
  EXPECT_TRUE(zone->gameObject()->activeSelf()) << "another prisoner cannot free it";
  EXPECT_EQ(prisoner->CurrentState(), S::WaitRescue);
  other->rigidbody->SetPosition({10, 0, 0});
  // The rescuer is in Fall rather than Run, so the prisoner's state shows that it was taken from
  // the rescuer and is not a fixed one.
  Figure<PlayerCharacter>({-1, 1.2f, 0}, S::Fall, "Faller");
  Steps(1);
  EXPECT_EQ(prisoner->CurrentState(), S::Fall) << "the rescuer was falling";
  // The zone's own object is switched off, not destroyed, so `zone` can still be read after the
  // rescue.
  EXPECT_FALSE(zone->gameObject()->activeSelf());
  Steps(1);
  EXPECT_FALSE(detectorObject) << "the detector went with the rescue";
}

TEST_F(ZoneWorld, ARescueZoneWhosePrisonerIsAlreadyFreeGoesAwayAtTheFirstTouchWithoutARescue) {
  int announced = 0;
  Connection onPlayerRescue2 = PlayerCharacter::RescueAction().Connect([&](PlayerCharacter*) { ++announced; });
  // Already running and outside the volume, so the runner's touch is what makes the zone go, and
  // with nobody to free RescueAction must stay silent.
  PlayerCharacter* prisoner = Figure<PlayerCharacter>({-5, 0, 0}, S::Run, "Prisoner");
  auto* zone = Make<PlayerRescueZone>("Cage", {0, 0, 0}, [&](PlayerRescueZone& z) {
    z.triggerDetector = Volume({0, 1, 0}, {2, 2, 2});
    z.playerCharacterToActivate = prisoner;
  });
  Figure<PlayerCharacter>({0, 0, 0}, S::Run, "Runner");
  Steps(1);
  EXPECT_FALSE(zone->gameObject()->activeSelf());
  EXPECT_EQ(announced, 0);
}

TEST_F(ZoneWorld, ATrampolineKicksOncePerContactAndSetsFlyEvenOnAFlyer) {
  // The pad is a solid box with its top at y = 0.2, so the trampoline is driven by contacts and
  // not by a trigger volume.
  auto* detector = Make<TriggerDetector>("Pad", {0, 0.1f, 0}, [](TriggerDetector& d) {
    d.gameObject()->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
    d.wishListLayerMask = (1 << level_test::kEnemy) | (1 << level_test::kDefault);
  });
  Make<Trampoline>("Trampoline", {0, 0, 0}, [&](Trampoline& t) {
    t.triggerDetector = detector;
    t.force = {1, 6, 0};
    t.forceMode = ForceMode::VelocityChange;
  });
  // Starts 0.1 above the pad and sinks at 2 per second, 0.04 per step, so the contact comes within
  // a few steps. Figures have no gravity here, which keeps the speeds after the kick easy to
  // predict.
  EnemyCharacter* flyer = Figure<EnemyCharacter>({0.5f, 0.3f, 0}, S::Fly);
  flyer->rigidbody->SetVelocity({0, -2, 0});
  ASSERT_TRUE(FramesUntil(20, [&] { return flyer->rigidbody->velocity().y > 0.0f; })) << "kicked";
  Steps(3);
  EXPECT_EQ(flyer->CurrentState(), S::Fly);
  // The kick adds 1 along x. If it were repeated on the three further steps, the speed would be
  // near 4.
  EXPECT_NEAR(flyer->rigidbody->velocity().x, 1.0f, 0.05f) << "one kick, not one per step";
  EXPECT_GT(flyer->rigidbody->velocity().y, 4.0f);
  Rigidbody* ball = Ball({-0.6f, 0.45f, 0});
  ball->SetVelocity({0, -2, 0});
  EXPECT_TRUE(FramesUntil(20, [&] { return ball->velocity().y > 4.0f; })) << "loose bodies are kicked too";
}

TEST_F(ZoneWorld, ATeleportMovesAnyBodyKeepingItsVelocityButTellsTheCameraOnlyAboutTheSquad) {
  CameraController* camera = Make<CameraController>("Camera", {0, 0, 0}, [](CameraController&) {});
  GameObject* out = GameObject::Create("Out");
  out->transform().SetPosition({20, 5, 0});
  Make<Teleport>("Teleport", {0, 0, 0}, [&](Teleport& t) {
    // The volume covers x from -0.5 to 0.5. The ball moves 0.2 per step from x = -2, so its front
    // edge, 0.2 ahead, gets there after about 7 of the 20 steps.
    t.triggerDetectorIn = Volume({0, 1, 0}, {1, 2, 2});
    t.pointOut = out;
  });
  Rigidbody* ball = Ball({-2, 1, 0});
  ball->SetVelocity({10, 0, 0});
  Steps(20);
  // About 13 steps remain after the jump, which puts the ball near 20 + 13 * 0.2 = 22.6. The
  // expected 23.8 counts 19 steps, and the tolerance of 2.5 takes up those spent on the way in.
  EXPECT_NEAR(ball->position().x, 20 + 10 * kStep * 19, 2.5f) << "out at the exit and still moving";
  EXPECT_NEAR(ball->velocity().x, 10.0f, 0.01f);
  EXPECT_EQ(camera->lastTeleportTime(), -999.0f) << "a ball is not the camera's business";
}

TEST_F(ZoneWorld, ZonesWithoutTheirDetectorSayItOnceAndDoNothing) {
  // Made before the zones, so what they log when they come to life is counted.
  LogCapture log;
  Make<ForceConstantZone>("Updraft", {0, 0, 0}, [](ForceConstantZone& z) { z.force = {0, 50, 0}; });
  Make<Trampoline>("Pad", {0, 0, 0}, [](Trampoline&) {});
  Make<Teleport>("Gate", {0, 0, 0}, [](Teleport&) {});
  Make<PlayerRescueZone>("Cage", {0, 0, 0}, [](PlayerRescueZone&) {});
  Rigidbody* ball = Ball({0, 1, 0});
  Steps(5);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Updraft miss TriggerDetector !!!"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Pad miss TriggerDetector !!!"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Gate miss TriggerDetector !!!"), 1);
  // Three lines in all after five steps also shows that no warning is repeated from step to step.
  EXPECT_EQ(log.Lines().size(), 3u) << "a rescue zone may come without one";
  // The ball has no gravity, so a speed of exactly 0 means the zone's force of 50 never reached
  // it.
  EXPECT_FLOAT_EQ(ball->velocity().y, 0.0f);
}

TEST_F(ZoneWorld, ATeleportWithoutAnExitLeavesWhatEntersWhereItIs) {
  Make<Teleport>("Gate", {0, 0, 0}, [&](Teleport& t) { t.triggerDetectorIn = Volume({0, 1, 0}, {1, 2, 2}); });
  Rigidbody* ball = Ball({0, 1, 0});
  Steps(3);
  EXPECT_NEAR(ball->position().x, 0.0f, 1e-4f);
}

}  // namespace

namespace {

// `value` is pasted into the JSON text as it stands, so a mode given by name has to bring its own
// quotes.
struct ModeCase {
  const char* value;
  bool accepted;
};

class ForceModeFromFile : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ForceModeFromFile, AcceptsOnlyTheFourModesByNumberOrNameAndNamesTheFieldOtherwise) {
  // The reader has to know the type "Trampoline" before it can judge the field, so the
  // registration comes first.
  RegisterAllComponents();
  const std::string text = std::string(R"({"objects": [{"name": "Pad", "components": [{"type": "Trampoline", "fields": {"forceMode": )") +
                           GetParam().value + "}}]}]}";
  SceneReadResult result = SceneReader::ReadText(text, "pad.json");
  EXPECT_EQ(result.ok(), GetParam().accepted) << GetParam().value << ": " << result.error;
  // A refused value must give an error that names both the file and the field, so that whoever
  // edits the scene can find it.
  if (!GetParam().accepted) {
    EXPECT_NE(result.error.find("pad.json"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("forceMode"), std::string::npos) << result.error;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceModeFromFile,
                         ::testing::Values(ModeCase{"0", true}, ModeCase{"1", true}, ModeCase{"2", true},
                                           ModeCase{"5", true}, ModeCase{"3", false}, ModeCase{"4", false},
                                           ModeCase{"-1", false}, ModeCase{"18446744073709551615", false},
                                           ModeCase{"1.5", false}, ModeCase{"\"Impulse\"", true},
                                           ModeCase{"\"Acceleration\"", true}, ModeCase{"\"impulse\"", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
