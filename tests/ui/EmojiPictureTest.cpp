// Level 1's emoji as a player sees them: the start smile over the squad waiting at the gate, then
// a rescue's heart eyes with its line in the speech bubble. Shot at a landscape window and at an
// upright phone's 360 x 640; with HOLEWAY_PICTURE_DIR=docs these are docs/emoji-*.png.
#include "camera/CameraController.h"
#include "ui/FightUITestKit.h"

namespace emoji_test {
namespace {

using fightui_test::ChangedShare;
using fightui_test::ForPixels;
using fightui_test::Picture;

// The share of the rectangle's pixels that `test` accepts.
template <class Test>
float Share(const Picture& p, const UIRect& r, Test test) {
  int yes = 0, n = 0;
  ForPixels(p, r, [&](int x, int y) {
    const unsigned char* c = p.At(x, y);
    yes += test(c[0], c[1], c[2]);
    ++n;
  });
  return n ? static_cast<float>(yes) / n : 0.0f;
}
bool Yellow(int r, int g, int b) { return r > 200 && g > 130 && b < 140; }

TEST_P(LevelOnePicture, TheSquadSmilesThenAFreedFigureSaysThanks) {
  const Vector2 size = GetParam();
  Open(size);
  if (HasFatalFailure()) return;
  const Vector2 screen = window->drawableSize();
  Frames(20);
  const Picture before = Shoot("before.png", false);
  ASSERT_GT(before.width, 0);
  ASSERT_TRUE(session.world().FindObjectsOfType<EmojiWidget>().empty()) << "nothing yet, 1/3 s in";

  Frames(55);  // the start emoji fully popped in
  auto widgets = session.world().FindObjectsOfType<EmojiWidget>();
  ASSERT_EQ(widgets.size(), 1u);
  UIRect face = ScreenRect(widgets[0]->emojiImage.Get(), screen);
  const Picture start = Shoot("start.png", false);
  EXPECT_GT(Share(start, face, Yellow), 0.45f) << "a yellow face where the emoji is";
  EXPECT_LT(Share(before, face, Yellow), 0.05f) << "where there was sky before";

  Frames(75);  // the start emoji gone
  ASSERT_TRUE(session.world().FindObjectsOfType<EmojiWidget>().empty());
  auto* emoji = session.world().FindObjectOfType<EmojiManager>();
  PlayerCharacter* figure = CameraController::Instance()->CurrentPlayerCharacter();
  ASSERT_TRUE(emoji && figure);
  // What a rescue shows, on cue: its phrase attempt, then its forced emoji.
  emoji->TryShowPhraze({emoji->rescueTexts.at(1)});
  EmojiWidget* widget = emoji->TryShowEmoji(figure, {emoji->rescueSprites.at(0)}, true);
  ASSERT_NE(widget, nullptr);
  Frames(54);
  face = ScreenRect(widget->emojiImage.Get(), screen);
  const UIRect phraze = ScreenRect(emoji->phrazeRT->gameObject()->GetComponent<Image>(), screen);
  const Picture rescue = Shoot("emoji-" + std::to_string(static_cast<int>(size.x)) + "x" +
                                   std::to_string(static_cast<int>(size.y)) + ".png",
                               true);
  EXPECT_GT(Share(rescue, face, Yellow), 0.3f) << "the heart-eyed face";
  EXPECT_GT(Share(rescue, face, [](int r, int g, int b) { return r > 180 && g < 90 && b < 120; }), 0.02f)
      << "with red hearts";
  EXPECT_GT(ChangedShare(before, rescue, phraze), 0.6f) << "the speech bubble, open";
  EXPECT_GT(Share(rescue, phraze, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }), 0.04f)
      << "with its white line";
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelOnePicture, ::testing::Values(Vector2(1280, 720), Vector2(360, 640)),
                         [](const ::testing::TestParamInfo<Vector2>& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace emoji_test
