// Stairs: the height book of one stair, and climbs on live characters.
#include "CharactersTestKit.h"

using namespace chartest;

namespace {

using S = CharacterState;

// Adds a stair builder to the shared character world. Tests either call EnterStair directly, to
// control the moment of entry, or let a body run into the trigger volume.
class Stairs : public CharacterWorld {
 protected:
  // A stair whose line is x = 1 and whose top is at `top`, with a trigger volume at its foot.
  Stair* MakeStair(float top, bool finish = false) {
    GameObject* root = GameObject::Create("Stair");
    root->transform().SetEulerAngles({0, 90, 0});
    GameObject* in = GameObject::Create("In");
    in->transform().SetPosition({1, 0, 0});
    GameObject* out = GameObject::Create("Out");
    out->transform().SetPosition({1.5f, top, 0});
    GameObject* volume = GameObject::Create("Volume");
    volume->layer = kDetector;
    volume->transform().SetPosition({0.8f, 0.5f, 0});
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({0.4f, 1, 2});
    box->SetIsTrigger(true);
    auto* detector = volume->AddComponent<TriggerDetector>();
    // The mask holds one bit per layer, so this detector is set to look for the player layer
    // alone.
    detector->wishListLayerMask = 1 << kPlayer;
    // The stair is added while its object is inactive and switched on only after its fields are
    // set, so its activation code finds the detector and both points in place.
    root->SetActive(false);
    auto* stair = root->AddComponent<Stair>();
    stair->triggerDetector = detector;
    stair->pointIn = in;
    stair->pointOut = out;
    stair->IsFinishStair = finish;
    root->SetActive(true);
    return stair;
  }
};

// The rows run in order against one stair, and each grant changes what the next row meets. After a
// is granted 2.0, b is refused 1.0 (1.0 away) but gets 0.5 (exactly 1.5 away). At the end a sits
// at 2.9, so b at 1.41 would be 1.49 away and is refused.
TEST_F(Stairs, AHeightIsRefusedStrictlyWithinTheGapOfAnotherClimber) {
  auto a = Player();
  auto b = Player();
  auto c = Player();
  Stair* stair = MakeStair(5);
  struct Ask {
    PlayerCharacter* who;
    float y;
    bool granted;
  } asks[] = {
      {a.character, 2.0f, true},   {b.character, 1.0f, false}, {b.character, 0.5f, true},  // 0.5 is exactly 1.5 away
      {b.character, 0.6f, false},  {b.character, 0.4f, true},  {a.character, 3.0f, true},  // own entry never blocks
      {c.character, 1.9f, false},  // between a (3) and b (0.4), within reach of a
      {c.character, 4.5f, true},   // exactly 1.5 above a
      {a.character, 3.01f, false},  // a may not come within 1.5 of c from below either
      {a.character, 2.9f, true},   {b.character, 1.41f, false},
  };
  for (auto& ask : asks) EXPECT_EQ(stair->TryGetY(ask.who, ask.y), ask.granted) << ask.y;
  ASSERT_EQ(stair->tempDatas().size(), 3u);
  // Entries stay in the order of first grant, and a later grant overwrites the climber's own
  // height in place: a went from 2.0 to 3.0 to 2.9 and is still first.
  EXPECT_EQ(stair->tempDatas()[0].PlayerCharacter.Get(), a.character);
  EXPECT_FLOAT_EQ(stair->tempDatas()[0].CurY, 2.9f);
  EXPECT_FLOAT_EQ(stair->tempDatas()[1].CurY, 0.4f) << "a refused height records nothing";
  EXPECT_FLOAT_EQ(stair->tempDatas()[2].CurY, 4.5f);
  stair->DeletePlayerFromList(c.character);
  stair->DeletePlayerFromList(c.character);  // not listed: nothing happens
  // With c still listed at 4.5, a height of 3.5 would be only 1.0 away and refused. The remaining
  // entry, b at 0.4, is far enough below.
  EXPECT_TRUE(stair->TryGetY(a.character, 3.5f)) << "c is forgotten";
}

// During the climb the body is kinematic and the climb itself sets the height; at the top it
// becomes dynamic again and gets a velocity along x. The duration check ties the climb to its
// speed: 3 / 2 = 1.5 seconds, give or take two frames.
TEST_F(Stairs, AClimbTakesTheHeightOverTheSpeedAndEndsWithAPushIntoRun) {
  Floor(-5, 5);
  auto p = Player({.position = {0.3f, 0, 0}});
  Stair* stair = MakeStair(3);
  p->Initiate();
  p->SetCurrentState(S::Run);
  p.object->transform().SetLocalEulerAngles({0, 90, 0});
  p->EnterStair(stair);
  EXPECT_EQ(p->CurrentState(), S::Climb);
  EXPECT_TRUE(p.body->isKinematic());
  EXPECT_NEAR(p.object->transform().position().x, 1.0f, 1e-4f) << "placed on the climbing line";
  int frames = 0;
  // The frame limit ends the loop if the climb never does; the duration check below then reports
  // it.
  while (p->CurrentState() == S::Climb && frames < 400) {
    world.Frame(kStep);
    ++frames;
    EXPECT_NEAR(p.object->transform().position().x, 1.0f, 1e-3f);
  }
  EXPECT_NEAR(frames * kStep, 3.0f / 2.0f, 2 * kStep) << "3 units at 2 units per second";
  EXPECT_EQ(p->CurrentState(), S::Run);
  EXPECT_FALSE(p.body->isKinematic());
  EXPECT_NEAR(p.object->transform().position().y, 3.0f, 1e-3f);
  EXPECT_NEAR(p.body->velocity().x, 2.0f, 0.1f) << "the top push";
  EXPECT_EQ(p->stairBuffer(), nullptr);
  EXPECT_TRUE(stair->tempDatas().empty());
}

// Once a stair is held, further entries must change nothing, neither the held stair nor the book
// of the other one. A stray entry in the second book would hold a height for someone who never
// climbs there.
TEST_F(Stairs, ASecondEntryOrASecondStairIsIgnoredWhileClimbing) {
  auto p = Player();
  p->Initiate();
  Stair* first = MakeStair(4);
  Stair* second = MakeStair(8);
  p->EnterStair(first);
  world.Frame(kStep);
  p->EnterStair(first);
  p->EnterStair(second);
  EXPECT_EQ(p->stairBuffer(), first);
  EXPECT_TRUE(second->tempDatas().empty());
  EXPECT_EQ(first->tempDatas().size(), 1u);
}

// The climber starts at z 0 and is moved to z 2 on entry, before any frame runs. The second check
// shows that it is still there after the climb has ended.
TEST_F(Stairs, AFinishStairCarriesItsClimbersOnThePlaneZ2) {
  auto p = Player({.position = {0.5f, 0, 0}});
  p->Initiate();
  Stair* stair = MakeStair(2, true);
  p->EnterStair(stair);
  EXPECT_NEAR(p.object->transform().position().z, 2.0f, 1e-4f);
  for (int i = 0; i < 100 && p->CurrentState() == S::Climb; ++i) world.Frame(kStep);
  EXPECT_NEAR(p.object->transform().position().z, 2.0f, 1e-4f);
  EXPECT_NEAR(p.object->transform().position().y, 2.0f, 1e-4f);
}

// The character starts at y 4 and the top is at 3, so there is nothing left to climb. The whole
// climb begins and ends inside the one call: no frame runs before the checks.
TEST_F(Stairs, ATopNotAboveTheCharacterEndsTheClimbAtOnce) {
  auto p = Player({.position = {0.5f, 4, 0}});
  p->Initiate();
  Stair* stair = MakeStair(3);
  p->EnterStair(stair);
  EXPECT_EQ(p->CurrentState(), S::Run);
  EXPECT_NEAR(p.object->transform().position().y, 3.0f, 1e-4f) << "put at the end point";
  EXPECT_FALSE(p.body->isKinematic());
  EXPECT_EQ(p->stairBuffer(), nullptr);
}

TEST_F(Stairs, AClimberBelowPausesUntilTheOneAboveMovesOn) {
  auto upper = Player({.position = {0.5f, 0, 0}});
  auto lower = Player({.position = {0.5f, 0, 0}});
  upper->Initiate();
  lower->Initiate();
  lower->SetCurrentState(S::Run);
  Stair* stair = MakeStair(6);
  upper->EnterStair(stair);
  lower->EnterStair(stair);
  EXPECT_EQ(lower->CurrentState(), S::Run) << "committed but waiting: the state stays";
  EXPECT_TRUE(lower.body->isKinematic());
  float minGap = 100;
  // The lower climber is in Run both while it waits and after it has finished, so its state alone
  // cannot end the loop; the upper one must have left Climb too. The last condition guarantees at
  // least two frames.
  for (int i = 0; i < 400 && (upper->CurrentState() == S::Climb || lower->CurrentState() != S::Run || i < 2); ++i) {
    world.Frame(kStep);
    // The gap counts only while both climb. Before that the lower one waits at the foot while the
    // other is still close above it, and that smaller gap is allowed.
    if (upper->CurrentState() == S::Climb && lower->CurrentState() == S::Climb)
      minGap = std::min(minGap, upper.object->transform().position().y - lower.object->transform().position().y);
  }
  EXPECT_GE(minGap, 1.5f - 1e-4f);
  // This also fails if the two never climbed together, because the smallest gap would still be
  // 100.
  EXPECT_LT(minGap, 1.5f + 0.1f) << "the lower one follows as closely as allowed";
  EXPECT_EQ(lower->CurrentState(), S::Run);
  EXPECT_NEAR(lower.object->transform().position().y, 6.0f, 1e-3f);
}

TEST_F(Stairs, AClimberThatFinishesLeavesTheStairFreeForTheOnesBelow) {
  auto upper = Player({.position = {0.5f, 0, 0}});
  auto lower = Player({.position = {0.5f, 0, 0}});
  upper->Initiate();
  lower->Initiate();
  Stair* stair = MakeStair(6);
  int finished = 0;
  Connection onPlayerReachFinish = PlayerCharacter::ReachFinishAction().Connect([&](PlayerCharacter* p) {
    // Counts only if the upper climber still holds the stair during the announcement, so listeners
    // can read which stair it finished on. The stair is let go afterwards, as the null check below
    // shows.
    finished += p == upper.character && p->stairBuffer() == stair;  // raised before the bookkeeping
  });
  upper->EnterStair(stair);
  world.Frame(kStep);
  lower->EnterStair(stair);
  upper->ReachFinish();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(upper.object->activeSelf());
  EXPECT_EQ(upper->CurrentState(), S::Climb) << "finishing leaves the state as it was";
  EXPECT_EQ(upper->stairBuffer(), nullptr);
  // One frame is enough for the waiting climber to ask for its height again and start.
  world.Frame(kStep);
  EXPECT_EQ(lower->CurrentState(), S::Climb) << "nothing blocks the start any more";
}

TEST_F(Stairs, AClimberDestroyedOnTheStairNeitherBlocksTheOnesBelowNorIsReadAgain) {
  // The water removes a character without Die or ReachFinish: nobody tells the stair.
  auto upper = Player({.position = {0.5f, 0, 0}});
  auto lower = Player({.position = {0.5f, 0, 0}});
  upper->Initiate();
  lower->Initiate();
  Stair* stair = MakeStair(6);
  upper->EnterStair(stair);
  world.Frame(kStep);
  lower->EnterStair(stair);
  world.Frame(kStep);
  // Makes sure the lower one really was blocked; otherwise the climb seen after the removal would
  // prove nothing.
  ASSERT_NE(lower->CurrentState(), S::Climb) << "held at the foot by the one just above";
  World::Current().DestroyImmediate(upper.object);
  world.Frame(kStep);
  EXPECT_EQ(lower->CurrentState(), S::Climb) << "the gone climber's height no longer counts";
  // An entry's character reference tests false once its object is destroyed, so a leftover entry
  // would be caught here.
  for (const Stair::TempData& d : stair->tempDatas()) EXPECT_TRUE(d.PlayerCharacter) << "no entry for the gone one";
}

// Here the climb starts through physics instead of a direct call. The player moves by its Run
// state, while the enemy is given a velocity by hand, since WaitFight is the state it starts and
// must stay in.
TEST_F(Stairs, TouchingTheVolumeStartsAClimbOnlyForPlayerCharacters) {
  Floor(-5, 5);
  Stair* stair = MakeStair(3);
  auto p = Player({.position = {-1, 0, 0}});
  auto e = Enemy({.position = {-1, 0, 1.2f}});
  p->Initiate();
  p->SetCurrentState(S::Run);
  e->Initiate();
  e.body->SetVelocity({3, 0, 0});
  for (int i = 0; i < 60 && p->CurrentState() != S::Climb; ++i) Steps(1);
  EXPECT_EQ(p->CurrentState(), S::Climb);
  EXPECT_EQ(p->stairBuffer(), stair);
  EXPECT_EQ(e->CurrentState(), S::WaitFight);
}

}  // namespace
