// The tutorial controller: its items hidden at the level's start, its number recorded once
// however often the level ends (won or lost); and the level that carries it.
#include "ui/FightUITestKit.h"

namespace emoji_test {
namespace {

using Tutorial = EmojiWorld;

// A tutorial with two items and a game controller made after it (so the tutorial's first frame
// comes first and hears the level start), after their first frame.
struct Level {
  GameC* game = nullptr;
  Nuvora::UI::TutorialController* tutorial = nullptr;
  std::vector<GameObject*> items;
};
Level MakeLevel(World& world, int number) {
  Level l;
  GameObject* holder = GameObject::Create("Tutorial");
  for (const char* name : {"TipA", "TipB"}) {
    GameObject* item = holder->AddChild(GameObject::CreateDetached(name));
    l.items.push_back(item);
  }
  l.tutorial = holder->AddComponent<Nuvora::UI::TutorialController>();
  for (GameObject* item : l.items) l.tutorial->tutorialItems.push_back(item->AddComponent<Nuvora::UI::TutorialTip>());
  l.tutorial->currentTutorialNumber = number;
  l.game = GameObject::Create("Game")->AddComponent<GameC>();
  world.Frame(kFrame);
  return l;
}
const std::vector<int>& Passed() { return SLS::Data().TutorialData.Passed.Value(); }

TEST_F(Tutorial, ItemsAreHiddenAndTheNumberIsRecordedOncePerLevelEnd) {
  Level level = MakeLevel(world, 7);
  for (GameObject* item : level.items) EXPECT_FALSE(item->activeSelf());
  EXPECT_EQ(level.game->OnLevelStart.Count(), 0u) << "the level-start registration went once it fired";
  ASSERT_EQ(level.game->OnLevelEnd.Count(), 1u);

  const size_t before = Passed().size();
  level.game->OnLevelEnd.Invoke(false);
  level.game->OnLevelEnd.Invoke(true);  // an end heard twice is still one level
  ASSERT_EQ(Passed().size(), before + 1);
  EXPECT_EQ(Passed().back(), 7);
  EXPECT_EQ(level.game->OnLevelEnd.Count(), 0u);

  level.tutorial->tutorialItems[1]->Play();
  EXPECT_TRUE(level.items[1]->activeSelf()) << "Play shows the item";
}

// Every play used to add an entry, until the record was longer than the reader takes.
TEST_F(Tutorial, ALostRunAndItsRetriesRecordTheNumberOnce) {
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    Level level = MakeLevel(world, run < 3 ? 0 : 5);
    level.game->LevelEnd(run % 2 == 1);
    world.DestroyImmediate(level.game->gameObject());
    world.DestroyImmediate(level.tutorial->gameObject());
  }
  EXPECT_EQ(Passed(), (std::vector<int>{0, 5}));
  EXPECT_EQ(Preferences::GetString("Data").find(R"("Passed":{"Value":[0,5]})") != std::string::npos, true)
      << Preferences::GetString("Data");
}

TEST_F(Tutorial, ATutorialDestroyedBeforeTheLevelEndsLeavesNoHandler) {
  Level level = MakeLevel(world, 1);
  world.DestroyImmediate(level.tutorial->gameObject());
  EXPECT_EQ(level.game->OnLevelEnd.Count(), 0u);
  level.game->LevelEnd(true);  // must not call into the freed tutorial
  EXPECT_TRUE(Passed().empty());
}

TEST_F(LevelOne, CarriesTheEmojiLayerAndRecordsItsTutorialWhenItEnds) {
  Play();
  Frames(1);  // the level's first frame
  auto* emoji = session.world().FindObjectOfType<EmojiManager>();
  ASSERT_NE(emoji, nullptr);
  auto* tutorial = session.world().FindObjectOfType<Nuvora::UI::TutorialController>(true);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->currentTutorialNumber, 1);
  for (auto& item : tutorial->tutorialItems) EXPECT_FALSE(item->gameObject()->activeSelf());

  Frames(44);  // the start emoji, 0.5 s in, over the waiting squad
  auto widgets = session.world().FindObjectsOfType<EmojiWidget>();
  ASSERT_EQ(widgets.size(), 1u);
  const std::string sprite = widgets[0]->emojiImage->sprite;
  EXPECT_TRUE(sprite == "ui/emoji-happy.png" || sprite == "ui/emoji-wink.png") << sprite;

  auto* game = session.world().FindObjectOfType<GameC>();
  game->LevelEnd(false);
  EXPECT_EQ(SLS::Data().TutorialData.Passed.Value(), std::vector<int>{1});
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
}  // namespace emoji_test
