// The leader check: who takes the camera, when, and the block after a teleport.
#include "camera/CameraTestKit.h"
#include "level/Teleport.h"

namespace {

using camtest::CameraWorld;
using camtest::RigSetup;

struct LeadCase {
  float lead;  // how far the other character is ahead of the followed one, along +x
  bool handsOver;
};
void PrintTo(const LeadCase& c, std::ostream* os) { *os << "lead " << c.lead; }

// Each case runs on a fresh world; the lead is the only thing that varies between runs, while the
// 0.3 s cooldown and the starting places stay the same.
class LeadRule : public CameraWorld, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(LeadRule, OnlyALeadOfMoreThanOneUnitTakesTheCameraAndOnlyAtTheNextCheck) {
  const LeadCase c = GetParam();
  // The second character starts 3 units behind, so the check in the first step has no reason to
  // move the camera and only starts the cooldown.
  auto squad = StandingSquad({10.0f, 7.0f});
  RigSetup setup;
  setup.tryGetNewCooldown = 0.3f;
  auto rig = MakeRig(squad[0].character, setup);
  Steps(1);  // the first check, at once
  ASSERT_EQ(rig.controller->CurrentPlayerCharacter(), squad[0].character);
  // Moved just after a check, so the new lead must wait out the cooldown: one step of 0.02 s is
  // too early, 17 steps make 0.34 s and pass the 0.3 s mark.
  PlaceAt(squad[1], 10.0f + c.lead);
  Steps(1);
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), squad[0].character) << "no check is due yet";
  Steps(16);  // 0.34 s: one check has come
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), c.handsOver ? squad[1].character : squad[0].character);
  Steps(50);
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), c.handsOver ? squad[1].character : squad[0].character)
      << "later checks agree";
}

// The first two cases sit on either side of the limit: at x = 11.0 the lead is exactly one unit
// and is refused, at 11.01 it is enough.
INSTANTIATE_TEST_SUITE_P(Leads, LeadRule,
                         ::testing::Values(LeadCase{1.0f, false}, LeadCase{1.01f, true}, LeadCase{0.5f, false},
                                           LeadCase{6.0f, true}));

TEST_F(CameraWorld, ACharacterOutsideTheMovingListsKeepsTheCameraUntilOneLeadsItByMoreThanAUnit) {
  // Followed: a trapped character the books do not count as moving, standing at x = 10.
  auto trapped = Player({.position = {10, 0.02f, 0}, .startState = CharacterState::WaitRescue, .name = "Trapped"});
  // Made after the trapped character, because this call lays the floor under both and sets up the
  // books over every character that exists by then.
  auto squad = StandingSquad({5.0f});
  RigSetup setup;
  setup.tryGetNewCooldown = 0.1f;
  auto rig = MakeRig(trapped.character, setup);
  // Leads of -5, -1 and 0.9 units over the trapped character; 10 steps are 0.2 s, time enough for
  // a check at each place with a 0.1 s cooldown.
  for (float x : {5.0f, 9.0f, 10.9f}) {
    PlaceAt(squad[0], x);
    Steps(10);
    EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), trapped.character) << "leader at x " << x;
  }
  PlaceAt(squad[0], 11.2f);
  Steps(10);
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), squad[0].character);
}

TEST_F(CameraWorld, AfterATeleportNoLeadTakesTheCameraUntilTheBlockEnds) {
  auto squad = StandingSquad({0.0f, -1.0f});
  RigSetup setup;
  setup.tryGetNewCooldown = 0.1f;
  setup.blockTimeOnTeleport = 1.0f;
  auto rig = MakeRig(squad[0].character, setup);
  Steps(2);
  // Called directly, with no teleport in the scene, so the block is tested apart from what
  // triggers it.
  rig.controller->OnTeleport();
  EXPECT_FLOAT_EQ(rig.controller->lastTeleportTime(), Time::time());
  PlaceAt(squad[1], 40.0f);  // a teleported character lands far ahead
  Steps(45);                 // 0.9 s: many checks, all blocked
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), squad[0].character);
  // 60 steps since the teleport make 1.2 s, which leaves 0.2 s after the block, twice the
  // cooldown.
  Steps(15);                 // the block has ended and a check has come
  EXPECT_EQ(rig.controller->CurrentPlayerCharacter(), squad[1].character);
}

TEST_F(CameraWorld, ATeleportZoneTellsTheCameraWhenItMovesASquadMember) {
  Floor(-20, 60);
  auto runner = Player({.position = {0, 0.02f, 0}});
  Books();
  auto rig = MakeRig(runner.character);
  GameObject* exit = GameObject::Create("Exit");
  exit->transform().SetPosition({30, 0.5f, 0});
  // Kept detached until the detector and exit are set, so the teleport enters the scene fully
  // wired.
  auto entry = GameObject::CreateDetached("Teleport");
  entry->layer = chartest::kDetector;
  entry->transform().SetPosition({2, 1, 0});
  auto* box = entry->AddComponent<BoxCollider>();
  box->SetSize({0.5f, 3, 2});
  box->SetIsTrigger(true);
  auto* detector = entry->AddComponent<TriggerDetector>();
  detector->wishListLayerMask = 1 << chartest::kPlayer;
  auto* teleport = entry->AddComponent<Teleport>();
  teleport->triggerDetectorIn = detector;
  teleport->pointOut = exit;
  world.activeScene()->AddRoot(std::move(entry));
  float before = rig.controller->lastTeleportTime();
  // The exit at x = 30 lies beyond the limit of 20, so one jump ends the loop; 300 steps (6 s)
  // bound the wait if it never comes.
  for (int i = 0; i < 300 && runner.object->transform().position().x < 20.0f; ++i) Steps(1);
  ASSERT_GT(runner.object->transform().position().x, 20.0f) << "the runner went through the teleport";
  EXPECT_GT(rig.controller->lastTeleportTime(), before);
}

}  // namespace
