// The win screen's stars and fades on their own clock: which slots a win marks, when each slot
// pops in, what its animation writes, and fades that turn round half way.
#include "ScreensTestKit.h"
#include "audio/AudioTestKit.h"

#include <array>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/LoseUI.h"
#include "ui/StarAnimation.h"

namespace screens_test {
namespace {

const Color kEarnedColor{1.0f, 0.8f, 0.1f, 1.0f};
const Color kSlotColor{0.3f, 0.3f, 0.4f, 1.0f};

class WinScreen : public ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
    GameObject* root = GameObject::Create("WinScreen");
    root->AddComponent<RectTransform>()->Stretch();
    group = root->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    win = root->AddComponent<WinUI>();
    win->fadeTime = 0.125f;
    win->waitBeforeStars = 0.25f;
    win->waitDelayStars = 0.125f;
    for (int i = 0; i < 3; ++i) {
      GameObject* slot = root->AddChild(GameObject::CreateDetached("Star" + std::to_string(i)));
      auto* animation = slot->AddComponent<StarAnimation>();
      animation->rectTransform = slot->AddComponent<RectTransform>();
      GameObject* star = slot->AddChild(GameObject::CreateDetached("Image"));
      animation->image = star->AddComponent<Image>();
      animation->image->sprite = "ui/star-slot.png";
      animation->image->color = kSlotColor;
      GameObject* blink = slot->AddChild(GameObject::CreateDetached("Blink"));
      animation->blinkImage = blink->AddComponent<Image>();
      GameObject* glow = slot->AddChild(GameObject::CreateDetached("Glow"));
      glow->SetActive(false);
      animation->effect = glow;
      animation->starSprite = "ui/star.png";
      animation->starColor = kEarnedColor;
      // Scale from a half to one and back to a half: nothing but the animation writes a scale
      // that is not zero, so the first frame it is seen is the frame it started.
      animation->sizeCurve = AnimationCurve::Linear(0, 0.5f, 1, 1.5f);
      animation->eulerCurve = AnimationCurve::Linear(0, 1, 1, 0);
      animation->alphaCurve = AnimationCurve::Linear(0, 1, 1, 0);
      animation->maxEuler = 40.0f;
      animation->duration = 0.25f;
      win->starAnimations.push_back(animation);
      slots[static_cast<size_t>(i)] = animation;
    }
    root->SetActive(false);  // closed, as the scene leaves it
  }
  float Scale(int i) const { return slots[static_cast<size_t>(i)]->transform().localScale().x; }

  CanvasGroup* group = nullptr;
  WinUI* win = nullptr;
  std::array<StarAnimation*, 3> slots{};
};

TEST_F(WinScreen, TwoStarsMarkSlotsZeroAndOneAndAllThreePopInOneAfterAnother) {
  win->SetStarCount(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(slots[i]->image->sprite, "ui/star.png");
    EXPECT_EQ(slots[i]->image->color, kEarnedColor);
    EXPECT_TRUE(slots[i]->effect->activeSelf()) << "an earned star shows its effect";
  }
  EXPECT_EQ(slots[2]->image->sprite, "ui/star-slot.png") << "the unearned slot keeps its scene look";
  EXPECT_EQ(slots[2]->image->color, kSlotColor);
  EXPECT_FALSE(slots[2]->effect->activeSelf());

  win->Show();
  EXPECT_TRUE(win->gameObject()->activeSelf());
  // The frame in which each slot's scale first stops being zero: waitBeforeStars (16 frames of
  // 1/64 s), then waitDelayStars (8 frames) apart. Before that every slot is invisible.
  std::array<int, 3> started{-1, -1, -1};
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1);
    for (int i = 0; i < 3; ++i)
      if (started[i] < 0 && Scale(i) != 0.0f) started[i] = frame;
  }
  EXPECT_EQ(started, (std::array<int, 3>{16, 24, 32}));
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "faded in long before";
}

TEST_F(WinScreen, ASlotGrowsTurnsAndFlashesAlongItsCurvesAndKeepsItsLastFrame) {
  win->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(Scale(0), 0.0f) << "invisible from its first active frame";
  slots[0]->StartAnimation();  // k = 0 at once
  EXPECT_FLOAT_EQ(Scale(0), 0.5f);
  EXPECT_NEAR(slots[0]->transform().localEulerAngles().z, 40.0f, 1e-3f);
  EXPECT_FLOAT_EQ(slots[0]->blinkImage->color.a, 1.0f);
  Frames(8);  // t = 0.125 s, half way
  EXPECT_FLOAT_EQ(Scale(0), 1.0f);
  EXPECT_NEAR(slots[0]->transform().localEulerAngles().z, 20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(slots[0]->blinkImage->color.a, 0.5f);
  EXPECT_EQ(slots[0]->blinkImage->color.r, 1.0f);
  Frames(20);
  // The last frame written was t = 15/64 s; k = 1 is never written.
  EXPECT_FLOAT_EQ(Scale(0), 0.5f + 15.0f / 16.0f);
  EXPECT_FLOAT_EQ(slots[0]->blinkImage->color.a, 1.0f / 16.0f);
}

TEST_F(WinScreen, AFadeTurnsRoundFromTheAlphaItReachedAndOnlyAClosedScreenGoesInactive) {
  win->Show();
  Frames(4);  // half of the 0.125 s fade in
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  win->CanvasGroupUI::Hide();  // the fade alone, without loading a level
  EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "the fade out starts where the fade in stood";
  Frames(2);  // a quarter of the fade's time, from 0.5 towards 0
  EXPECT_FLOAT_EQ(group->alpha, 0.375f);
  win->Show();
  Frames(2);
  EXPECT_FLOAT_EQ(group->alpha, 0.375f + 0.625f * 0.25f);
  EXPECT_TRUE(win->gameObject()->activeSelf());
  win->CanvasGroupUI::Hide();
  Frames(8);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(win->gameObject()->activeSelf());
}

TEST_F(WinScreen, OpeningTheScreenAgainStartsTheStarsOver) {
  win->Show();
  Frames(20);  // slot 0 has started, slot 1 not yet
  ASSERT_NE(Scale(0), 0.0f);
  ASSERT_EQ(Scale(1), 0.0f);
  win->Show();
  Frames(20);
  EXPECT_EQ(Scale(1), 0.0f) << "the first routine was stopped: slot 1 waits for the new one";
  Frames(4);
  EXPECT_NE(Scale(1), 0.0f);
}

TEST_F(WinScreen, EachEarnedStarPingsAsItPopsInAndAnUnearnedSlotIsSilent) {
  audio_test::RecordingSink sink;
  win->SetStarCount(2);
  win->Show();
  std::vector<int> pings;
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1);
    while (pings.size() < sink.Played().size()) pings.push_back(frame);
  }
  EXPECT_EQ(pings, (std::vector<int>{16, 24})) << "with the first two slots, not the third";
  EXPECT_EQ(sink.Played(), std::vector<SoundId>(2, SoundId::StarPing));
}

}  // namespace
}  // namespace screens_test
