// Where level 1 draws its emoji and its speech bubble, from a phone held upright to a large
// window: the start emoji over the leader's head, the bubble on the screen and clear of the hint.
#include "camera/CameraController.h"
#include "squad/CharactersManager.h"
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
  EXPECT_NEAR(bubble.center().x, feet.x, bubble.size().x * 0.25f) << "over the leader";
  EXPECT_GT(bubble.min.y, head.y - bubble.size().y * 0.15f) << "above the head, the tail may touch it";
  EXPECT_LT(bubble.min.y - head.y, bubble.size().y) << "and not floating far above it";

  // The speech bubble at full size, with the longest line the levels say.
  emoji->phrazeRT->transform().SetLocalScale(Vector3(1.0f));
  const UIRect phraze = ScreenRect(emoji->phrazeRT->gameObject()->GetComponent<Image>(), screen);
  EXPECT_TRUE(Inside(phraze, screen));
  GameObject* hint = session.world().Find("HintPanel");
  ASSERT_NE(hint, nullptr);
  const UIRect hintRect = ScreenRect(hint->GetComponent<Image>(), screen);
  EXPECT_GT(phraze.min.y, hintRect.max.y) << "clear of the hint line";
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
