// The emoji manager: which occasion shows what, the delays that keep emoji and phrases from
// piling up, inactivity emoji and the level's end, and a widget's life over its character.
#include "squad/CharactersManager.h"
#include "ui/FightUITestKit.h"

namespace emoji_test {
namespace {

using Emoji = EmojiWorld;

// The rows share one hero and one manager, so each must leave no widget and no phrase behind for
// the next. The two arrivals are one-shot: a second row for either would show nothing.
TEST_F(Emoji, EachCharacterEventShowsItsOwnEmojiAndPhrase) {
  struct Case {
    const char* name;
    Event<PlayerCharacter*>* event;
    const char* sprite;
    const char* phraze;  // "" for an occasion without one
  };
  const Case cases[] = {
      {"rescue", &PlayerCharacter::RescueAction(), "rescue.png", "Rescued!"},
      {"reach fight", &PlayerCharacter::ReachFightAction(), "fight.png", "Fight!"},
      {"reach finish", &PlayerCharacter::ReachFinishAction(), "finish.png", ""},
      {"death", &PlayerCharacter::DeathAction(), "death.png", "Gone!"},
  };
  PlayerCharacter* hero = Character("Hero", {2.0f, 0.0f, 0.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.event->Invoke(hero);
    // The whole list is compared, so a second emoji for one event fails here as well as a wrong
    // sprite.
    ASSERT_EQ(Shown(), std::vector<std::string>{c.sprite});
    EXPECT_EQ(Widgets()[0]->characterBase(), hero) << "the bubble follows the character concerned";
    EXPECT_EQ(Phraze(), c.phraze);
    // Past every delay, and past the widget's and the phrase's lives.
    Seconds(4.0f);
    ASSERT_TRUE(Widgets().empty()) << "the widget destroyed itself";
    ASSERT_FALSE(manager->IsPhrazeShowing());
  }
}

TEST_F(Emoji, ForcedEmojiIgnoreTheDelayAndOnlyTheFirstOfTwoPhrasesShows) {
  PlayerCharacter* a = Character("A");
  PlayerCharacter* b = Character("B");
  PlayerCharacter::RescueAction().Invoke(a);
  PlayerCharacter::RescueAction().Invoke(b);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"rescue.png", "rescue.png"})) << "both rescues show, in one frame";
  EXPECT_EQ(Phraze(), "Rescued!");
  // The phrase clock runs from the first phrase: a line is refused here at 1.5 s and allowed at
  // 1.5 + 2.0 = 3.5 s, so the refused attempt must not start the wait again.
  Seconds(1.5f);  // the phrase is over, its delay is not
  PlayerCharacter::DeathAction().Invoke(a);
  EXPECT_EQ(Shown().back(), "death.png") << "a death within minPhrazeDelay still shows its emoji";
  EXPECT_EQ(Phraze(), "") << "but no phrase";
  Seconds(2.0f);
  PlayerCharacter::DeathAction().Invoke(b);
  EXPECT_EQ(Phraze(), "Gone!") << "minPhrazeDelay after the first phrase, the next one shows";
}

TEST_F(Emoji, ArenaAndFinishAreOneShotEvenWhenTheDelayHeldTheFirstBack) {
  PlayerCharacter* a = Character("A");
  PlayerCharacter* b = Character("B");
  PlayerCharacter::RescueAction().Invoke(a);  // starts the emoji delay
  Frames(1);
  PlayerCharacter::ReachFightAction().Invoke(a);
  PlayerCharacter::ReachFinishAction().Invoke(a);
  EXPECT_EQ(Shown(), std::vector<std::string>{"rescue.png"}) << "held back by minEmojiDelay";
  // Four seconds is past the 2 s emoji delay and the rescue widget's life, so the delay can't
  // explain an empty result, and it is still short of inactiveTime, so no sleepy face turns up
  // either.
  Seconds(4.0f);
  PlayerCharacter::ReachFightAction().Invoke(b);
  PlayerCharacter::ReachFinishAction().Invoke(b);
  EXPECT_TRUE(Widgets().empty()) << "the occasions were used up by the first arrivals";
  EXPECT_EQ(Phraze(), "");
}

TEST_F(Emoji, InactivityEmojiWaitForTheFirstEmojiAndStopWhenTheLevelEnds) {
  Seconds(12.0f);
  EXPECT_TRUE(Widgets().empty()) << "nothing has shown yet, so nothing counts as inactivity";

  PlayerCharacter* hero = Character("Hero");
  PlayerCharacter::ReachFinishAction().Invoke(hero);
  // The checks at 4.9 s and 5.2 s bracket inactiveTime. The finish emoji has ended its own life
  // well before the first of them.
  Seconds(4.9f);
  EXPECT_TRUE(Widgets().empty());
  Seconds(0.3f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"inactive.png"}) << "inactiveTime after the last emoji";
  // The first sleepy face is gone by now, so the single entry is a new one, counted from the
  // previous inactivity emoji.
  Seconds(5.2f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"inactive.png"}) << "and again inactiveTime later";

  auto* game = GameObject::Create("Game")->AddComponent<GameC>();
  Frames(2);
  game->LevelEnd(false);
  ASSERT_TRUE(game->isFinished());
  // Long enough for the face still on screen to run out and for two more inactivity periods to
  // pass.
  Seconds(12.0f);
  EXPECT_TRUE(Widgets().empty()) << "no inactivity emoji after the level ended";
  PlayerCharacter::DeathAction().Invoke(hero);
  EXPECT_EQ(Shown(), std::vector<std::string>{"death.png"}) << "events still show";
  EXPECT_EQ(Phraze(), "Gone!");
}

// The sleepy face of inactivity over the squad's leader: never while it falls, runs, climbs or
// fights; once it has stood a second, and gone the frame it starts to move again.
TEST_F(Emoji, NobodyDozesOffOnTheMove) {
  PlayerCharacter* hero = Character("Hero");
  hero->CharacterStateAtInit = CharacterState::WaitStart;
  // Created after the hero because the books sort the existing figures as they are created; a
  // figure made later would not be there to release as the leader.
  auto* books = GameObject::Create("Books")->AddComponent<CharactersManager>();
  books->ActivatePlayersOnStart();  // it falls from its start, and leads the squad
  ASSERT_EQ(books->GetPlayerForCamera(), hero);
  manager->needEmojiOnStart = true;  // the first emoji: inactivity counts from here
  // The start emoji is scheduled on activation, so the manager has to be switched off and on for
  // the flag to count.
  manager->SetEnabled(false);
  manager->SetEnabled(true);
  // Covers the half-second wait and the start emoji's whole life, so any widget seen later is a
  // sleepy face.
  Seconds(2.0f);
  ASSERT_TRUE(manager->WasInitialized());
  ASSERT_TRUE(Widgets().empty());
  // Six states of 3 s each add up to 18 s without an emoji. Inactivity is long overdue by the end,
  // so after the loop only the time spent standing still holds the face back.
  for (CharacterState moving : {CharacterState::Fall, CharacterState::Fly, CharacterState::Swim,
                                CharacterState::Climb, CharacterState::Fight, CharacterState::FightWalk}) {
    SCOPED_TRACE(CharacterStateName(moving));
    hero->SetCurrentState(moving);
    Seconds(3.0f);  // well past inactiveTime
    EXPECT_TRUE(Widgets().empty()) << "a sleepy face over a moving figure";
  }
  hero->SetCurrentState(CharacterState::Run);  // held up, with no speed: standing
  Seconds(EmojiManager::kStillBeforeDozing - 0.1f);
  EXPECT_TRUE(Widgets().empty()) << "not the moment it stops";
  Seconds(0.2f);
  ASSERT_EQ(Shown(), std::vector<std::string>{"inactive.png"});
  // Keeps the face well short of its normal life, so its disappearance two frames after the climb
  // starts can't be the ordinary end.
  Seconds(0.3f);
  hero->SetCurrentState(CharacterState::Climb);
  Frames(2);
  EXPECT_TRUE(Widgets().empty()) << "the sleepy face goes as the figure starts to climb";
}

TEST_F(Emoji, InactivityRepeatsNoFasterThanTheEmojiDelay) {
  manager->inactiveTime = 0.5f;  // shorter than minEmojiDelay (2 s)
  PlayerCharacter::ReachFinishAction().Invoke(Character("Hero"));
  // The first emoji shows before the loop starts, so its time is entered by hand. The others
  // follow at about 2, 4 and 6 s; a fifth at 8 s falls outside the 6.4 s.
  std::vector<float> times{Time::time()};
  for (int frame = 0; frame < 320; ++frame) {  // 6.4 s
    size_t before = Widgets().size();
    Frames(1);
    // Growth of the list marks a new emoji. This works because a widget lives for less than the 2
    // s delay, so an old one never vanishes in the frame a new one appears and hides it.
    if (Widgets().size() > before) times.push_back(Time::time());
  }
  ASSERT_EQ(times.size(), 4u) << "the first emoji and three inactivity emoji";
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 2.0f);
    EXPECT_LT(times[i] - times[i - 1], 2.0f + 2 * kFrame) << "each as soon as the delay allows";
  }
}

TEST_F(Emoji, TheStartEmojiComesHalfASecondAfterEachActivation) {
  manager->needEmojiOnStart = true;
  manager->SetEnabled(false);
  manager->SetEnabled(true);
  Seconds(0.46f);
  EXPECT_TRUE(Widgets().empty());
  Seconds(0.1f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"start.png"});
  EXPECT_TRUE(manager->WasInitialized());
}

TEST_F(Emoji, AManagerSwitchedOffHearsNoEvent) {
  manager->SetEnabled(false);
  PlayerCharacter::RescueAction().Invoke(Character("Hero"));
  EXPECT_TRUE(Widgets().empty());
  // The event belongs to the class and not to a manager, so a handler left connected would still
  // be called while the manager is off.
  EXPECT_EQ(PlayerCharacter::RescueAction().Count(), 0u) << "its handlers are gone";
}

TEST_F(Emoji, AWidgetPopsInFollowsItsCharacterAndDestroysItself) {
  PlayerCharacter* hero = Character("Hero", {-3.0f, 0.0f, 0.0f});
  PlayerCharacter::RescueAction().Invoke(hero);
  EmojiWidget* widget = Widgets().at(0);
  // The handle turns false once the widget is destroyed; the raw pointer could not be tested after
  // that.
  Handle<EmojiWidget> alive(widget);
  RectTransform* follow = widget->parentRT.Get();
  RectTransform* shell = widget->shellRT.Get();
  EXPECT_TRUE(follow->gameObject()->activeSelf());
  // Read before any frame has run, so it is the place the widget was created at and not a step of
  // the chase.
  const Vector2 start = follow->anchoredPosition;
  EXPECT_EQ(start, EmojiManager::GetCharacterPositionUI(hero)) << "snapped onto the character";
  EXPECT_LT(start.x, 640.0f) << "left of the screen's middle, as the character is";
  EXPECT_EQ(shell->transform().localScale().x, 0.0f);

  Seconds(kShowHide + 0.04f);
  EXPECT_EQ(shell->transform().localScale().x, 1.0f);
  EXPECT_EQ(shell->anchoredPosition, Vector2(0.0f, 100.0f));

  hero->transform().SetPosition({3.0f, 0.0f, 0.0f});  // runs off to the right
  Seconds(0.1f);
  const float partway = follow->anchoredPosition.x;
  const float target = EmojiManager::GetCharacterPositionUI(hero).x;
  EXPECT_GT(partway, start.x);
  EXPECT_LT(partway, target) << "it chases, it does not jump";
  Seconds(0.3f);
  // The tolerance is a tenth of the way travelled: on a path of 480 pixels the bubble must be
  // within 48 of its target.
  EXPECT_NEAR(follow->anchoredPosition.x, target, (target - start.x) * 0.1f);

  // The waits now add up to 2 x kShowHide + kDuration + 0.04 s, and the next adds 0.1 s, so the
  // widget must be destroyed within that tenth of a second.
  Seconds(kDuration + kShowHide - 0.4f);
  EXPECT_TRUE(alive) << "alive until the pop-out ends";
  Seconds(0.1f);
  EXPECT_FALSE(alive) << "gone after 2 x durationShowHide + duration";
}

TEST_F(Emoji, AWidgetWhoseCharacterIsDestroyedFollowsTheCanvasMiddleAndEndsNormally) {
  PlayerCharacter* hero = Character("Hero", {3.0f, 0.0f, 0.0f});
  PlayerCharacter::DeathAction().Invoke(hero);
  Handle<EmojiWidget> widget(Widgets().at(0));
  Frames(3);
  // Destroyed at once and not at the end of a frame, so the widget must already report no
  // character on the next line.
  world.DestroyImmediate(hero->gameObject());
  EXPECT_EQ(widget->characterBase(), nullptr);
  // No camera rig here to name the camera's player: the bubble drifts to the middle.
  Seconds(0.6f);
  EXPECT_NEAR(widget->parentRT->anchoredPosition.x, 640.0f, 8.0f);
  Seconds(1.0f);
  EXPECT_FALSE(widget);
}

TEST_F(Emoji, ThePhraseBubbleFollowsItsCurvesAndShrinksAwayAtTheEnd) {
  // The phrase lasts about a second, so half a second in reads the middle of each curve: size 0.5,
  // alpha 0.5, and a turn of 0.5 x maxEuler = 5 degrees.
  manager->sizeCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  manager->eulerCurve = AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
  manager->maxEuler = 10.0f;
  manager->alphaCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  PlayerCharacter::RescueAction().Invoke(Character("Hero"));
  Seconds(0.5f);
  Transform& bubble = manager->phrazeRT->transform();
  EXPECT_NEAR(bubble.localScale().x, 0.5f, 0.03f);
  EXPECT_NEAR(Math::EulerAngles(bubble.localRotation()).z, 5.0f, 0.01f);
  EXPECT_NEAR(manager->phrazeLabel->color.a, 0.5f, 0.03f);
  // Only the alpha is animated; the label keeps its own colour.
  EXPECT_EQ(manager->phrazeLabel->color.r, 1.0f);
  Seconds(0.6f);
  // The size curve ends at 1, so this zero comes from the phrase's end and not from the curve.
  EXPECT_EQ(bubble.localScale().x, 0.0f);
  EXPECT_FALSE(manager->IsPhrazeShowing());
}

TEST_F(Emoji, EmptyListsShowABareBubbleAndAnEmptyPhrase) {
  manager->rescueSprites.clear();
  manager->rescueTexts.clear();
  PlayerCharacter::RescueAction().Invoke(Character("Hero"));
  EXPECT_EQ(Shown(), std::vector<std::string>{""});
  // An empty text alone would look the same as no phrase, so the showing state is checked
  // separately.
  EXPECT_TRUE(manager->IsPhrazeShowing());
  EXPECT_EQ(manager->phrazeLabel->text, "");
}

TEST_F(Emoji, AManagerMissingItsCanvasSaysSoOnceAndStillKeepsItsDelays) {
  manager->canvasRT = nullptr;
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "EmojiManager on \"Overlay\": canvasRT is not set; no emoji"), 1);
  PlayerCharacter::ReachFinishAction().Invoke(Character("Hero"));
  EXPECT_TRUE(manager->WasInitialized()) << "the attempt counts, though nothing shows";
  // Longer than inactiveTime, so an inactivity attempt falls due between the finish and the death,
  // and the single error line has to cover that one too.
  Seconds(6.0f);
  PlayerCharacter::DeathAction().Invoke(Character("Other"));
  EXPECT_EQ(Phraze(), "Gone!");
  EXPECT_TRUE(Widgets().empty());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "one line, not one per attempt";
}

TEST_F(Emoji, ATemplateWithoutAWidgetIsReportedAndLeavesNothingBehind) {
  auto prefab = std::make_shared<Prefab>();
  prefab->name = "Plain";
  // The description holds nothing but a name, so an instance has no EmojiWidget, and the name is
  // what the scene is searched for afterwards.
  prefab->description = Json{{"name", "Plain"}};
  manager->emojiTemplate = prefab;
  PlayerCharacter::RescueAction().Invoke(Character("Hero"));
  Frames(1);
  EXPECT_EQ(world.Find("Plain"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "emojiTemplate carries no EmojiWidget"));
}

}  // namespace
}  // namespace emoji_test
