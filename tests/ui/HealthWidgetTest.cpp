// One health widget on its own: the flash, its restart, the dead mark, and whom it listens to.
#include <algorithm>

#include "ui/FightUITestKit.h"

namespace fightui_test {
namespace {

// Gives each test one root-level widget already bound to a hero with 3 health, so a test can begin
// with a health write. The world owns both objects; the pointers here only refer to them.
class HealthWidget : public HudWorld {
 protected:
  void SetUp() override {
    // Must come first: it creates the scene that the widget and the hero are then placed in.
    HudWorld::SetUp();
    widget = Widget();
    hero = Character<PlayerCharacter>("Hero");
    widget->Initiate(hero);
  }
  // The blink layer's alpha in each of the next `n` frames.
  std::vector<float> AlphaOverFrames(int n) {
    // Samples after each frame, so the first entry is one frame into the flash and the clear
    // starting colour is not among them.
    std::vector<float> alphas;
    for (int i = 0; i < n; ++i) {
      Frames(1);
      alphas.push_back(BlinkAlpha(widget));
    }
    return alphas;
  }
  CharacterHealthWidget* widget = nullptr;
  PlayerCharacter* hero = nullptr;
};

TEST_F(HealthWidget, AHitBrightensTheBlinkLayerToThePeakAndFadesItBackToClear) {
  hero->SetHealth(2);
  EXPECT_TRUE(widget->IsBlinking());
  EXPECT_FLOAT_EQ(BlinkAlpha(widget), 0.0f) << "the flash starts from the clear colour";

  // At blinkTime 0.1 s a flash takes about ten frames, five up and five down; twelve leave room to
  // see it end.
  std::vector<float> alphas = AlphaOverFrames(12);
  auto peak = std::max_element(alphas.begin(), alphas.end());
  // Frames sample the curve every 0.02 s and may step over its exact top, so 0.56 of the 0.8 peak
  // is enough.
  EXPECT_GT(*peak, 0.7f * kPeak.a);
  EXPECT_LE(*peak, kPeak.a + 1e-5f);
  // The end of a range is exclusive, hence peak + 1 to include the peak itself. Equal neighbours
  // count as sorted, so the clear frames at the tail pass the falling check below.
  EXPECT_TRUE(std::is_sorted(alphas.begin(), peak + 1)) << "it brightens without dipping";
  EXPECT_TRUE(std::is_sorted(peak, alphas.end(), std::greater<float>())) << "and fades without flickering";
  EXPECT_FLOAT_EQ(alphas.back(), 0.0f);
  EXPECT_FALSE(widget->IsBlinking()) << "a flash lasts about twice blinkTime";
  Color end = widget->blink->color;
  // Only the alpha fades: the clear colour is the peak's red, green and blue with alpha 0.
  EXPECT_FLOAT_EQ(end.r, kPeak.r);
  EXPECT_FLOAT_EQ(end.g, kPeak.g);
  EXPECT_FLOAT_EQ(end.b, kPeak.b);
  EXPECT_FALSE(DeadShown(widget));
  EXPECT_EQ(widget->main->color, kMainColor);
}

TEST_F(HealthWidget, ASecondHitDuringAFlashRestartsItFromClear) {
  hero->SetHealth(2);
  Frames(6);  // past the peak, fading
  // The layer must be visibly lit here, or the drop to clear below would prove nothing.
  ASSERT_GT(BlinkAlpha(widget), 0.1f);
  hero->SetHealth(1);
  EXPECT_FLOAT_EQ(BlinkAlpha(widget), 0.0f) << "back to the clear colour at once";
  Frames(3);
  EXPECT_GT(BlinkAlpha(widget), 0.3f) << "and brightening again";
  Frames(5);  // where the first flash would have ended
  EXPECT_TRUE(widget->IsBlinking()) << "the second flash runs its full length";
  EXPECT_GT(BlinkAlpha(widget), 0.0f);
  // Twelve frames after the second hit, past its ten.
  Frames(4);
  EXPECT_FALSE(widget->IsBlinking());
  EXPECT_FLOAT_EQ(BlinkAlpha(widget), 0.0f);
}

// Each row gets its own widget and fighter, since a dead mark or a dimmed picture left by one case
// would spoil the next.
TEST_F(HealthWidget, EveryHealthWriteAboveZeroFlashesAndZeroOrLessShowsTheDeadMark) {
  struct Case {
    const char* what;
    int from, to;
    bool flashes, dead;
  };
  const Case cases[] = {
      {"a hit", 3, 2, true, false},
      {"an unchanged value: the event fires on every write", 3, 3, true, false},
      {"a heal", 1, 3, true, false},
      {"the last hit point", 1, 0, false, true},
      {"an overkill", 1, -2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharacterHealthWidget* w = Widget();
    auto* fighter = Character<EnemyCharacter>("Fighter", c.from);
    w->Initiate(fighter);
    fighter->SetHealth(c.to);
    EXPECT_EQ(w->IsBlinking(), c.flashes);
    EXPECT_EQ(DeadShown(w), c.dead);
    // Dimmed to half, its own colour kept.
    Color expected = c.dead ? Color(kMainColor.r, kMainColor.g, kMainColor.b, 0.5f) : kMainColor;
    // The dimming is there right after the write, before a frame runs: alpha goes from 1.0 to 0.5.
    EXPECT_EQ(w->main->color, expected);
    // A new flash is still clear at the write itself, so one frame has to pass before its alpha
    // tells it from no flash.
    Frames(1);
    EXPECT_EQ(BlinkAlpha(w) > 0.0f, c.flashes);
  }
}

// Death comes at frame 3 and the last checks at frame 12. The first flash is over by then, while
// one restarted by the death would be nine frames old and still running.
TEST_F(HealthWidget, ADeathDuringAFlashLetsTheFlashFinish) {
  hero->SetHealth(1);
  Frames(3);
  hero->SetHealth(0);
  EXPECT_TRUE(DeadShown(widget));
  EXPECT_TRUE(widget->IsBlinking()) << "not stopped";
  EXPECT_GT(BlinkAlpha(widget), 0.3f) << "and not restarted";
  Frames(9);
  EXPECT_FALSE(widget->IsBlinking());
  EXPECT_FLOAT_EQ(BlinkAlpha(widget), 0.0f);
  EXPECT_TRUE(DeadShown(widget)) << "the dead mark stays";
  EXPECT_FLOAT_EQ(widget->main->color.a, 0.5f);
}

TEST_F(HealthWidget, ABlinkTimeOfZeroLeavesTheLayerClearAtOnce) {
  widget->blinkTime = 0.0f;
  // Starting from the peak shows that the hit itself clears the layer; no frame runs before the
  // check.
  widget->blink->color = kPeak;  // whatever it showed before
  hero->SetHealth(2);
  EXPECT_FALSE(widget->IsBlinking());
  EXPECT_FLOAT_EQ(BlinkAlpha(widget), 0.0f);
}

// Each round binds the hero, rebinds to the row's character, then hits both in turn. For the row
// with another character the hero ends with 0 handlers and the other with 1; for the same
// character again the hero has 1, though Initiate ran twice.
TEST_F(HealthWidget, AWidgetListensOnlyToTheCharacterItWasLastGiven) {
  auto* other = Character<PlayerCharacter>("Other");
  struct Case {
    const char* what;
    CharacterBase* rebindTo;
    bool heroFlashes, otherFlashes;
  };
  const Case cases[] = {
      {"null binds nothing and leaves the old character", nullptr, false, false},
      {"another character replaces the old one", other, false, true},
      {"the same character again", hero, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the same starting point every round, whatever the previous row left bound.
    widget->Initiate(hero);
    widget->Initiate(c.rebindTo);
    EXPECT_EQ(widget->characterBase(), c.rebindTo);
    EXPECT_EQ(hero->HealthChanged.Count(), c.heroFlashes ? 1u : 0u) << "one handler, never two";
    EXPECT_EQ(other->HealthChanged.Count(), c.otherFlashes ? 1u : 0u);
    // Writing the unchanged value still fires the event, and keeps both characters alive for the
    // next row.
    hero->SetHealth(3);
    EXPECT_EQ(widget->IsBlinking(), c.heroFlashes);
    // Lets the hero's flash run out, so that a flash seen after the next write can only come from
    // the other character.
    Frames(12);
    other->SetHealth(3);
    EXPECT_EQ(widget->IsBlinking(), c.otherFlashes);
    Frames(12);
  }
}

TEST_F(HealthWidget, InitiateWithNullOnAFreshWidgetNeverReacts) {
  CharacterHealthWidget* fresh = Widget();
  fresh->Initiate(nullptr);
  EXPECT_EQ(fresh->characterBase(), nullptr);
  EXPECT_FALSE(fresh->IsListening());
  hero->SetHealth(0);  // the other widget's character; nothing else is around to hear
  EXPECT_FALSE(fresh->IsBlinking());
  EXPECT_FALSE(DeadShown(fresh));
}

TEST_F(HealthWidget, HidingTheWidgetEndsItsFlashWhereItStandsAndItsListening) {
  hero->SetHealth(2);
  Frames(3);
  float shown = BlinkAlpha(widget);
  ASSERT_GT(shown, 0.0f);
  widget->gameObject()->SetActive(false);
  EXPECT_FALSE(widget->IsBlinking());
  EXPECT_EQ(hero->HealthChanged.Count(), 0u);
  // Long enough for the flash to have faded to clear had it gone on running.
  Frames(12);
  EXPECT_FLOAT_EQ(BlinkAlpha(widget), shown) << "the blink layer keeps the colour it had";

  // Shown again it stays unbound: only a new Initiate binds it.
  widget->gameObject()->SetActive(true);
  // A death is the clearest probe here: a widget still bound would show its mark at once, without
  // a frame.
  hero->SetHealth(0);
  EXPECT_FALSE(DeadShown(widget));
  EXPECT_FALSE(widget->IsBlinking());
}

// Hiding drops the binding, but neither it nor showing again resets the mark's active flag or the
// picture's alpha.
TEST_F(HealthWidget, TheDeadMarkAndTheDimmedPictureOutliveTheBinding) {
  hero->SetHealth(0);
  widget->gameObject()->SetActive(false);
  widget->gameObject()->SetActive(true);
  EXPECT_TRUE(DeadShown(widget));
  EXPECT_FLOAT_EQ(widget->main->color.a, 0.5f);
}

TEST_F(HealthWidget, AWidgetBoundWhileHiddenDoesNotFlashUntilShownAndLeavesNoHandlerWhenDestroyed) {
  GameObject* hidden = GameObject::Create("HiddenHud");
  hidden->SetActive(false);
  // The slot's own flag is on, but its parent is inactive, so it is bound without being on screen.
  CharacterHealthWidget* w = Widget(hidden);
  auto* foe = Character<EnemyCharacter>("Foe");
  w->Initiate(foe);
  foe->SetHealth(2);
  EXPECT_FALSE(w->IsBlinking()) << "nothing on screen to flash";
  EXPECT_EQ(foe->HealthChanged.Count(), 1u) << "but bound, for when its HUD opens";

  // Destroying the parent takes the slot with it. This slot was never shown, so its handler cannot
  // have been dropped by a hide, as in the tests above.
  world.DestroyImmediate(hidden);
  EXPECT_EQ(foe->HealthChanged.Count(), 0u) << "a destroyed widget must not stay on the event";
  foe->SetHealth(1);  // would call into the freed widget
}

TEST_F(HealthWidget, ACharacterDestroyedWhileBoundLeavesTheWidgetSafe) {
  world.DestroyImmediate(hero->gameObject());
  EXPECT_EQ(widget->characterBase(), nullptr);
  EXPECT_FALSE(widget->IsListening());
  auto* next = Character<PlayerCharacter>("Next");
  // The old character is already gone, so rebinding must work without a live one to unregister
  // from.
  widget->Initiate(next);
  next->SetHealth(2);
  EXPECT_TRUE(widget->IsBlinking());
  widget->gameObject()->SetActive(false);  // drops a registration on the new one only
  EXPECT_EQ(next->HealthChanged.Count(), 0u);
}

}  // namespace
}  // namespace fightui_test
