// The player character's own moments (rescue, finish, hair, bonuses), the squad manager's set-up
// and the start gate, and character data read from scene files.
#include "CharactersTestKit.h"
#include "engine/SceneFile.h"
#include "engine/render/MeshRenderer.h"
#include "level/Bonus.h"
#include "squad/CharactersManager.h"
#include "squad/PlayerActivator.h"
#include "squad/Registration.h"

using namespace chartest;

namespace {

using S = CharacterState;
using Squad = CharacterWorld;

// One listener records three things at the moment of the announcement: the name, whether a parent
// is still set, and the state. The expected "Player from Cage Fly" therefore proves that renaming,
// detaching and the state change are all done before the event goes out. The second character has
// no parent, so it keeps its own name.
TEST_F(Squad, ARescueRenamesOnlyAParentedCharacterDetachesItAndAnnouncesAfterwards) {
  GameObject* cage = GameObject::Create("Cage");
  cage->transform().SetPosition({4, 1, 0});
  auto caged = Player({.position = {1, 0, 0}, .startState = S::WaitRescue, .parent = cage});
  auto loose = Player({.position = {1, 0, 0}, .startState = S::WaitRescue, .name = "Loose"});
  std::vector<std::string> seen;
  Connection onPlayerRescue = PlayerCharacter::RescueAction().Connect([&](PlayerCharacter* p) {
    seen.push_back(p->gameObject()->name + (p->transform().parent() ? " parented " : " ") +
                   CharacterStateName(p->CurrentState()));
  });
  caged->RescueMe(S::Fly);
  loose->RescueMe(S::Run);
  EXPECT_EQ(seen, (std::vector<std::string>{"Player from Cage Fly", "Loose Run"}));
  // The cage stands at x 4 and the character sits 1 unit from it, so its world x is 4 + 1 = 5. A
  // detach that kept the local position instead would leave it at 1.
  EXPECT_NEAR(caged.object->transform().position().x, 5.0f, 1e-4f) << "the world position stays";
}

TEST_F(Squad, TheFinishAnnouncesFirstAndDeactivatesWithoutAStateChange) {
  auto p = Player();
  p->Initiate();
  p->SetCurrentState(S::Run);
  bool activeWhenAnnounced = false;
  // The flag starts false and is set only inside the handler, so a missing announcement fails here
  // just like one sent after the deactivation.
  Connection onPlayerReachFinish = PlayerCharacter::ReachFinishAction().Connect([&](PlayerCharacter* c) { activeWhenAnnounced = c->gameObject()->activeSelf(); });
  p->ReachFinish();
  EXPECT_TRUE(activeWhenAnnounced);
  EXPECT_FALSE(p.object->activeSelf());
  EXPECT_EQ(p->CurrentState(), S::Run);
}

// Each pass builds a fresh character, so every activation draws again. With 3 styles and 2 colours
// there are 6 pairs; if the draws are even and independent, 60 passes miss some pair only about
// once in ten thousand runs.
TEST_F(Squad, ActivationShowsOneHairStyleInOneOfTheColours) {
  std::set<std::pair<int, float>> seen;
  for (int i = 0; i < 60; ++i) {
    // The tree is built detached so that the hair lists are filled before the character becomes
    // part of the scene. Adding the root is what lets the activation code run, and by then it
    // needs both lists.
    auto root = GameObject::CreateDetached("Player");
    auto* player = root->AddComponent<PlayerCharacter>();
    std::vector<MeshRenderer*> styles;
    for (int h = 0; h < 3; ++h) {
      auto hair = GameObject::CreateDetached("Hair" + std::to_string(h + 1));
      // Hair starts hidden, so a style found active afterwards was switched on by the character.
      hair->SetActive(false);
      styles.push_back(hair->AddComponent<MeshRenderer>());
      player->hairMeshRenderers.emplace_back(styles.back());
      root->AddChild(std::move(hair));
    }
    player->hairMaterials = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    World::Current().activeScene()->AddRoot(std::move(root));
    int shown = -1, count = 0;
    for (int h = 0; h < 3; ++h)
      if (styles[h]->gameObject()->activeSelf()) shown = h, ++count;
    // This has to stop the test rather than just report: with no style shown, the index below
    // would still be -1.
    ASSERT_EQ(count, 1);
    // Red alone tells the two materials apart: 1 for the first colour, 0 for the second.
    seen.insert({shown, styles[shown]->color.r});
  }
  EXPECT_EQ(seen.size(), 6u) << "every style and colour turns up";
}

// Both objects carry a Bonus component and a box; only the layer differs. The events are raised by
// hand, so no physics step is needed, and the effect request count shows whether the pick-up was
// accepted. The wrong object goes first, so that the count must still be 0 before the real coin
// raises it to 1.
TEST_F(Squad, TheCatcherCollectsOnlyObjectsOnTheBonusLayer) {
  auto p = Player();
  GameObject* coin = GameObject::Create("Coin");
  coin->layer = kBonus;
  auto* coinBox = coin->AddComponent<BoxCollider>();
  coin->AddComponent<Bonus>();
  GameObject* fake = GameObject::Create("Fake");
  auto* fakeBox = fake->AddComponent<BoxCollider>();
  fake->AddComponent<Bonus>();
  p.catcher->TriggerEnterActionDetailed.Invoke(*fakeBox);
  EXPECT_EQ(vfx->getBonusRequests().count, 0u);
  p.catcher->TriggerEnterActionDetailed.Invoke(*coinBox);
  EXPECT_EQ(vfx->getBonusRequests().count, 1u);
}

// The detector's event is invoked directly, which works even while the object is inactive. An
// empty list after the first call thus shows that the character dropped its handler, not that
// physics failed to report the contact.
TEST_F(Squad, AnInactiveCharacterStopsListeningToItsVolumes) {
  auto p = Player();
  auto other = Player();
  other->SetCurrentState(S::Run);
  p.object->SetActive(false);
  p.ahead->TriggerEnterActionDetailed.Invoke(*other.capsule);
  EXPECT_TRUE(p->blockPlayers().empty());
  p.object->SetActive(true);
  p.ahead->TriggerEnterActionDetailed.Invoke(*other.capsule);
  EXPECT_EQ(p->blockPlayers().size(), 1u) << "one handler, not two, after coming back";
}

// Operations are looked up by their text names in the component registry, so renaming one breaks
// whatever refers to it by name. The names are checked first, then one operation is called through
// the registry entry instead of on the class.
TEST_F(Squad, TheFootfallOperationAsksForDustAtTheFoot) {
  auto p = Player();
  const ComponentType* type = ComponentRegistry::Instance().Find("PlayerCharacter");
  ASSERT_NE(type, nullptr);
  for (const char* op : {"AnimationStep", "AnimationPoint_RightPunch", "AnimationPoint_LeftPunch",
                         "AnimationPoint_RightLegPunch"})
    ASSERT_NE(type->FindOperation(op), nullptr) << op;
  ASSERT_NE(ComponentRegistry::Instance().Find("EnemyCharacter")->FindOperation("AnimationPoint_LeftPunch"), nullptr);
  type->FindOperation("AnimationStep")->call(*p.character);
  // A fatal check, because the next line reads the last recorded request and that needs at least
  // one to exist.
  ASSERT_EQ(vfx->runRequests().count, 1u);
  EXPECT_EQ(vfx->runRequests().recent.back(), p->rightLegForPunch->transform().position());
}

// The four start states cover each way of sorting: A and D keep the default and wait for the
// start, B waits for rescue, and C fits neither group and is reported. Opening the gate then moves
// A and D to the common list and into Fall, while B stays trapped.
TEST_F(Squad, TheManagerSortsEveryCharacterAndTheGateReleasesTheWaitingOnes) {
  auto a = Player({.name = "A"});
  auto b = Player({.startState = S::WaitRescue, .name = "B"});
  auto c = Player({.startState = S::Run, .name = "C"});
  auto d = Player({.name = "D"});
  // Capture must begin before the manager is added, since the sorting and its error line happen
  // during that call.
  LogCapture log;
  auto* manager = GameObject::Create("CharactersManager")->AddComponent<CharactersManager>();
  EXPECT_EQ(log.Count(LogLevel::Error, "Player C not WaitStart, not WaitRescue"), 1);
  EXPECT_EQ(manager->PlayersWaitOnStart().size(), 2u);
  EXPECT_EQ(manager->PlayersWaitRescue().size(), 1u);
  EXPECT_EQ(c->CurrentState(), S::Run) << "left out of the books, but initiated";
  auto* gate = GameObject::Create("Gate")->AddComponent<PlayerActivator>();
  gate->DestroyThis();
  EXPECT_EQ(a->CurrentState(), S::Fall);
  EXPECT_EQ(d->CurrentState(), S::Fall);
  EXPECT_EQ(b->CurrentState(), S::WaitRescue);
  EXPECT_TRUE(manager->PlayersWaitOnStart().empty());
  // The two are A and D. C is running as well, but it was refused during sorting and the gate does
  // not bring it in.
  EXPECT_EQ(manager->PlayersCommonList().size(), 2u);
  gate->DestroyThis();
  EXPECT_EQ(manager->PlayersCommonList().size(), 2u) << "a second opening finds nobody waiting";
}

TEST_F(Squad, ADestroyedCharacterIsAnnouncedOnceAndLeavesEveryListOfTheManager) {
  // Destroyed while waiting, while trapped and while moving; the fourth stays to show the books
  // keep the living.
  auto waiting = Player({.name = "Waiting"});
  auto trapped = Player({.startState = S::WaitRescue, .name = "Trapped"});
  auto moving = Player({.name = "Moving"});
  auto kept = Player({.name = "Kept"});
  auto* manager = GameObject::Create("CharactersManager")->AddComponent<CharactersManager>();
  std::vector<std::string> announced;
  Connection onCharacterDestroyed = CharacterBase::DestroyedAction().Connect([&](CharacterBase* c) { announced.push_back(c->gameObject()->name); });
  int deaths = 0;
  Connection onPlayerDeath = PlayerCharacter::DeathAction().Connect([&](PlayerCharacter*) { ++deaths; });
  // One waiting character goes before the gate opens; the gate releases the other two.
  World::Current().DestroyImmediate(waiting.object);
  // Moving and Kept go to the common list here, so the later removals hit two different lists:
  // Moving leaves the common one and Trapped the rescue one.
  manager->ActivatePlayersOnStart();
  ASSERT_EQ(manager->PlayersCommonList().size(), 2u);
  World::Current().DestroyImmediate(moving.object);
  World::Current().DestroyImmediate(trapped.object);
  // The extra steps give a second announcement or a stale list entry time to show up before the
  // checks.
  Steps(3);
  // Comparing the whole list checks the order and the number at once: a repeated name would make
  // it longer than three.
  EXPECT_EQ(announced, (std::vector<std::string>{"Waiting", "Moving", "Trapped"}));
  EXPECT_EQ(deaths, 0) << "a removal is not a death";
  EXPECT_TRUE(manager->PlayersWaitOnStart().empty());
  EXPECT_TRUE(manager->PlayersWaitRescue().empty());
  ASSERT_EQ(manager->PlayersCommonList().size(), 1u);
  EXPECT_EQ(manager->PlayersCommonList()[0].Get(), kept.character);
}

// Death and removal are separate events, and dying first must not use up the later announcement.
// Unlike the immediate form used above, this Destroy is followed by a step before the result is
// read.
TEST_F(Squad, ACharacterDestroyedAfterDyingIsAnnouncedToo) {
  auto e = Enemy();
  e->Initiate();
  e->Die();
  CharacterBase* announced = nullptr;
  Connection onCharacterDestroyed2 = CharacterBase::DestroyedAction().Connect([&](CharacterBase* c) { announced = c; });
  World::Current().Destroy(e.object);
  Steps(1);
  // Only the address is compared; the character may already be gone, so nothing is read through
  // it.
  EXPECT_EQ(announced, static_cast<CharacterBase*>(e.character));
}

// The refused values each break a different rule: 13 is one past Dead, which is 12, -1 lies below
// the range, 2.5 is not whole, and "Running" is not a state name. The good scene then shows that
// both a number and an exact name are accepted.
TEST_F(Squad, AStartStateOutsideTheListIsRefusedWithTheFieldNamed) {
  // The reader finds component types by name, so they are registered before any text is parsed.
  RegisterSquadComponents();
  for (const char* value : {"13", "-1", "2.5", "\"Running\""}) {
    const std::string text = std::string(R"({"objects": [{"name": "Hero", "components": [{"type": "PlayerCharacter",
        "fields": {"CharacterStateAtInit": )") + value + "}}]}]}";
    SceneReadResult result = SceneReader::ReadText(text, "hero.json");
    ASSERT_FALSE(result.ok()) << value;
    // The message has to lead an author to the spot, so both the file name and the field name must
    // appear in it.
    EXPECT_NE(result.error.find("hero.json"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("CharacterStateAtInit"), std::string::npos) << result.error;
  }
  SceneReadResult good = SceneReader::ReadText(
      R"({"objects": [{"name": "Hero", "components": [{"type": "PlayerCharacter", "fields": {"CharacterStateAtInit": 12}}]},
                      {"name": "Friend", "components": [{"type": "PlayerCharacter", "fields": {"CharacterStateAtInit": "WaitRescue"}}]}]})",
      "hero.json");
  ASSERT_TRUE(good.ok()) << good.error;
  EXPECT_EQ(good.roots[0]->GetComponent<PlayerCharacter>()->CharacterStateAtInit, S::Dead);
  EXPECT_EQ(good.roots[1]->GetComponent<PlayerCharacter>()->CharacterStateAtInit, S::WaitRescue);
}

// Counts and sizes a figure's code draws from or hands to the physics: a fight count near the
// largest int overflowed the variant draw, a capsule of 1e30 slowed every step tenfold.
TEST_F(Squad, ACountOrSizeBeyondWhatAFigureCanUseIsRefusedWithTheFieldNamed) {
  RegisterSquadComponents();
  // One bad field per row. The value is pasted into the scene text unquoted, so it is read as a
  // number, and the last member is the tail of the expected message.
  struct Case {
    const char* type;
    const char* field;
    const char* value;
    const char* error;
  };
  const Case cases[] = {
      {"EnemyCharacter", "ANIM_COUNT_Fight", "2147483647", "field \"ANIM_COUNT_Fight\": number 2147483647 is outside 0..16"},
      {"PlayerCharacter", "ANIM_COUNT_Fight", "-1", "field \"ANIM_COUNT_Fight\": number -1 is outside 0..16"},
      {"EnemyCharacter", "capsuleNormalR", "1e30", "field \"capsuleNormalR\": number 1e+30 is outside 0.0..1000.0"},
      {"PlayerCharacter", "capsuleFightR", "-0.3", "field \"capsuleFightR\": number -0.3 is outside 0.0..1000.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const std::string text = std::string(R"({"objects": [{"name": "F", "components": [{"type": ")") + c.type +
                             R"(", "fields": {")" + c.field + "\": " + c.value + "}}]}]}";
    SceneReadResult result = SceneReader::ReadText(text, "figure.json");
    // The full message is compared, so its path from file to object to component to field is
    // fixed, and so is the number format: 1e30 in the text comes back as 1e+30. A change of a
    // limit or of the wording has to be made here too.
    EXPECT_EQ(result.error, std::string("figure.json: object \"F\": component \"") + c.type + "\": " + c.error);
  }
}

}  // namespace
