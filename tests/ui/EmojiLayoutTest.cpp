// Where level 1 draws its emoji and its speech bubble, from a phone held upright to a large
// window: the start emoji over the leader's head, the bubble on the screen and clear of the hint,
// no bubble in the top bar however high its figure, and nothing through the pause panel.
#include <cmath>

#include "camera/CameraController.h"
#include "squad/CharactersManager.h"
#include "ui/PauseMenu.h"
#include "ui/FightUITestKit.h"

namespace emoji_test {
namespace {

class EmojiLayout : public LevelOne, public ::testing::WithParamInterface<Vector2> {};

bool Inside(const UIRect& r, const Vector2& screen) {
  return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y && r.size().x > 0;
}

TEST_P(EmojiLayout, TheStartEmojiSitsOverTheLeaderAndThePhraseBubbleFitsTheScreen) {
  const Vector2 screen = GetParam();
  Play(screen);
  Frames(60);  // fully popped in, 1 s into the level
  auto widgets = session.world().FindObjectsOfType<EmojiWidget>();
  ASSERT_EQ(widgets.size(), 1u);
  const UIRect bubble = ScreenRect(widgets[0]->shellRT->gameObject()->GetComponent<Image>(), screen);
  const UIRect face = ScreenRect(widgets[0]->emojiImage.Get(), screen);
  EXPECT_TRUE(Inside(bubble, screen)) << "bubble " << bubble.min.x << "," << bubble.min.y << " .. " << bubble.max.x << ","
                                      << bubble.max.y;
  EXPECT_GE(face.size().y, 28.0f) << "big enough to read";

  // Nobody runs yet, so the books name no leader and the bubble follows the camera's figure.
  ASSERT_EQ(CharactersManager::Instance()->GetPlayerForCamera(), nullptr);
  PlayerCharacter* leader = CameraController::Instance()->CurrentPlayerCharacter();
  ASSERT_NE(leader, nullptr);
  auto* emoji = session.world().FindObjectOfType<EmojiManager>();
  const Vector3 feet = emoji->cam->WorldToScreenPoint(leader->transform().position());
  const Vector3 head = emoji->cam->WorldToScreenPoint(leader->transform().position() + Vector3(0, 1.2f, 0));  // the top of its capsule, 1.1 high
  UIRect bar;
  ASSERT_TRUE(ScreenRectOf(*session.world().Find("LevelPanel"), screen, bar));
  if (bubble.max.y < bar.min.y - 1.0f) {
    EXPECT_NEAR(bubble.center().x, feet.x, bubble.size().x * 0.25f) << "over the leader";
    EXPECT_GT(bubble.min.y, head.y - bubble.size().y * 0.15f) << "above the head, the tail may touch it";
    EXPECT_LT(bubble.min.y - head.y, bubble.size().y) << "and not floating far above it";
  } else {
    // The squad waits high on this screen: held under the top bar, the bubble moved aside.
    EXPECT_LE(bubble.max.y, bar.min.y + 0.5f);
    EXPECT_NEAR(bubble.center().x, feet.x, bubble.size().x) << "beside the leader's head";
    EXPECT_GT(std::abs(bubble.center().x - feet.x), bubble.size().x * 0.1f) << "moved aside of the head";
    EXPECT_GT(bubble.max.y, head.y) << "at the height of the head";
  }

  // The speech bubble at full size, with the longest line the levels say.
  emoji->phrazeRT->transform().SetLocalScale(Vector3(1.0f));
  const UIRect phraze = ScreenRect(emoji->phrazeRT->gameObject()->GetComponent<Image>(), screen);
  EXPECT_TRUE(Inside(phraze, screen));
  GameObject* hint = session.world().Find("HintPanel");
  ASSERT_NE(hint, nullptr);
  const UIRect hintRect = ScreenRect(hint->GetComponent<Image>(), screen);
  EXPECT_GT(phraze.min.y, hintRect.max.y) << "clear of the hint line";
}

// A squad member's death line ("Oh no!") while a hint that wraps to two lines shows: the bubble
// pops in turned and past full size, and no frame of it touches the hint's pill, with or without
// a phone's notch and home bar lifting the hint. (The line is said straight away: a real death
// at the gate would end level 1, and the level's end takes the hint away.)
TEST_P(EmojiLayout, TheDeathPhraseStaysClearOfATwoLineHintForItsWholeShow) {
  const Vector2 screen = GetParam();
  const bool upright = screen.y > screen.x;
  const ScreenInsets insets[] = {
      {},
      upright ? ScreenInsets{0, screen.y * 0.07f, 0, screen.y * 0.05f}
              : ScreenInsets{screen.x * 0.07f, 0, screen.x * 0.07f, screen.y * 0.06f},
  };
  Play(screen);
  GameObject* hint = session.world().Find("HintPanel");
  Text* hintText = hint ? hint->GetComponentInChildren<Text>() : nullptr;
  ASSERT_NE(hintText, nullptr);
  Image* hintPill = hint->GetComponent<Image>();
  hintText->SetText("They wait in the amber zone: dig under them when ready, then tap the gate");
  Frames(2);  // the pill fits the new text
  if (screen == Vector2(360, 640)) {
    ASSERT_GT(hint->GetComponent<RectTransform>()->sizeDelta.y, 2.0f * hintText->fontSize) << "two lines";
  }
  auto* emoji = session.world().FindObjectOfType<EmojiManager>();
  ASSERT_NE(emoji, nullptr);
  GameObject* bubble = emoji->phrazeRT->gameObject();

  for (const ScreenInsets& inset : insets) {
    SCOPED_TRACE(testing::Message() << "bottom inset " << inset.bottom);
    session.world().safeInsets = inset;
    Frames(1);
    const UIRect hintRect = ScreenRect(hintPill, screen);
    ASSERT_GT(hintRect.size().y, 0.0f) << "the hint shows";
    emoji->TryShowPhraze(emoji->deathTexts);
    ASSERT_TRUE(emoji->IsPhrazeShowing());
    int shown = 0;
    while (emoji->IsPhrazeShowing()) {
      Frames(1);
      if (emoji->phrazeRT->transform().localScale().x <= 0.0f) continue;
      UIRect r;  // the bounds of the bubble as drawn, turned and scaled
      ASSERT_TRUE(ScreenRectOf(*bubble, screen, r));
      ++shown;
      EXPECT_TRUE(Inside(r, screen)) << "frame " << shown;
      EXPECT_GT(r.min.y, hintRect.max.y) << "frame " << shown << ": the bubble reaches down into the hint";
    }
    EXPECT_GT(shown, 60);
    EXPECT_EQ(ScreenRect(hintPill, screen).min.y, hintRect.min.y) << "the hint still shows, where it was";
    Frames(static_cast<int>(emoji->minPhrazeDelay * 60.0f) + 1);  // the next line may come
  }
}

// A bubble over a figure high on the screen stays under the top bar for the whole of its show:
// the figure put just under the screen's top edge, where its bubble would reach into the bar.
TEST_P(EmojiLayout, NoBubbleRisesIntoTheTopBar) {
  const Vector2 screen = GetParam();
  Play(screen);
  Frames(90);  // past the start emoji
  auto* emoji = session.world().FindObjectOfType<EmojiManager>();
  PlayerCharacter* high = CameraController::Instance()->CurrentPlayerCharacter();
  ASSERT_TRUE(emoji && high);
  const float depth = emoji->cam->WorldToScreenPoint(high->transform().position()).z;
  UIRect bar;
  ASSERT_TRUE(ScreenRectOf(*session.world().Find("LevelPanel"), screen, bar));
  for (const char* name : {"PauseButton", "CoinsCounter"}) {
    UIRect part;
    ASSERT_TRUE(ScreenRectOf(*session.world().Find(name), screen, part)) << name;
    bar.min.y = std::min(bar.min.y, part.min.y);
  }
  for (float x : {0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(x);
    high->transform().SetPosition(emoji->cam->ScreenToWorldPoint(Vector3(screen.x * x, screen.y - 10.0f, depth)));
    EmojiWidget* widget = emoji->TryShowEmoji(high, emoji->rescueSprites, true);
    ASSERT_NE(widget, nullptr);
    Handle<EmojiWidget> alive(widget);
    Image* bubble = widget->shellRT->gameObject()->GetComponent<Image>();
    for (int frame = 0; alive && frame < 150; ++frame) {
      const UIRect r = ScreenRect(bubble, screen);
      if (r.size().y > 0) {
        EXPECT_LE(r.max.y, bar.min.y + 0.5f) << "frame " << frame << ": into the top bar";
      }
      Frames(1);
    }
    EXPECT_FALSE(alive);
  }
}

// While paused no emoji and no speech bubble show through the pause panel's dimmed backdrop;
// they are back once the game goes on.
TEST_P(EmojiLayout, NothingOfTheEmojiShowsThroughThePausePanel) {
  const Vector2 screen = GetParam();
  Play(screen);
  Frames(10);
  PlayerCharacter* figure = CameraController::Instance()->CurrentPlayerCharacter();
  PlayerCharacter::RescueAction().Invoke(figure);  // a forced emoji and a phrase
  Frames(20);
  GameObject* layer = session.world().Find("Emoji");
  ASSERT_NE(layer, nullptr);
  auto drawn = [&] {
    float most = 0.0f;
    int count = 0;
    for (const UIElement& e : CollectUI(session.world(), screen))
      for (const GameObject* o = e.object; o; o = o->parent())
        if (o == layer) {
          most = std::max(most, e.alpha);
          ++count;
          break;
        }
    return std::pair{count, most};
  };
  ASSERT_GT(drawn().first, 0);
  ASSERT_GT(drawn().second, 0.0f) << "shown before the pause";
  PauseMenu* pause = session.world().FindObjectOfType<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  pause->Pause();
  ASSERT_TRUE(pause->isPaused());
  Frames(30);
  EXPECT_EQ(drawn().second, 0.0f) << "an emoji shows through the pause panel";
  pause->Resume();
  Frames(1);
  EXPECT_GT(drawn().second, 0.0f) << "back once the game goes on";
}

INSTANTIATE_TEST_SUITE_P(Screens, EmojiLayout,
                         ::testing::Values(Vector2(1280, 720), Vector2(360, 640), Vector2(1920, 1080), Vector2(720, 1280),
                                           Vector2(640, 360)),
                         [](const ::testing::TestParamInfo<Vector2>& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace emoji_test
