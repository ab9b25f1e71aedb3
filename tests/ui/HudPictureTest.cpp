// The fight HUD as a player sees it, drawn over a real duel: open with its portraits, a slot
// lighting up under a blow, the loser's slot marked and dimmed. Shot at a landscape window and
// at an upright phone's 360 x 640.
#include "ui/FightUITestKit.h"

namespace fightui_test {
namespace {

std::string Named(const Vector2& size, const std::string& moment) {
  return "fight-hud-" + moment + (size.x < size.y ? "-phone" : "") + ".png";
}

TEST_P(HudPicture, TheHudShowsTheDuelsBlowsAndItsLoserOverTheScene) {
  const Vector2 size = GetParam();
  Open(size);
  if (HasFatalFailure()) return;
  auto* hero = Fighter<PlayerCharacter>("Hero0");
  auto* foe = Fighter<EnemyCharacter>("Foe0");
  auto* heroStandby = Fighter<PlayerCharacter>("Hero1");
  auto* foeStandby = Fighter<EnemyCharacter>("Foe1");
  ASSERT_TRUE(hero && foe && heroStandby && foeStandby);
  hero->Initiate();
  foe->Initiate();
  hero->SetOpponent(foe);
  foe->SetOpponent(hero);
  Frames(5);
  ui->OnStartFight({hero, heroStandby}, {foe, foeStandby});
  hero->StartFight(0);
  foe->StartFight(0);
  Frames(1);
  const Vector2 screen = window->drawableSize();
  const UIRect heroSlot = ScreenRect(ui->players[0].Get(), screen), foeSlot = ScreenRect(ui->enemies[0].Get(), screen);
  const UIRect heroStandbySlot = ScreenRect(ui->players[1].Get(), screen);
  const UIRect foeStandbySlot = ScreenRect(ui->enemies[1].Get(), screen);
  ASSERT_GT(heroSlot.size().x, 30.0f);
  const Picture open = Shoot(Named(size, "open"), false);
  ASSERT_GT(open.width, 0);
  EXPECT_GT(MeanBrightness(open, heroSlot), 150.0f) << "a portrait, not an empty corner";

  // The first blow, caught near the peak of its flash.
  const int heroBefore = hero->Health(), foeBefore = foe->Health();
  for (int i = 0; i < 500 && hero->Health() == heroBefore && foe->Health() == foeBefore; ++i) Frames(1);
  ASSERT_TRUE(hero->Health() < heroBefore || foe->Health() < foeBefore) << "the fight clips land blows";
  Frames(5);
  const Picture hit = Shoot(Named(size, "hit"), true);
  // The two may land their first blows in the same frame; each one struck lights up.
  for (auto [struck, slot] : {std::pair{hero->Health() < heroBefore, heroSlot}, {foe->Health() < foeBefore, foeSlot}})
    if (struck) {
      EXPECT_GT(MeanBrightness(hit, slot), MeanBrightness(open, slot) + 60) << "the struck slot lights up";
    }
  for (const UIRect& r : {heroStandbySlot, foeStandbySlot})
    EXPECT_LT(ChangedShare(open, hit, r), 0.05f) << "a slot whose fighter was not hit stays as it was";

  for (int i = 0; i < 3000 && !hero->IsDead() && !foe->IsDead(); ++i) Frames(1);
  ASSERT_TRUE(hero->IsDead() != foe->IsDead());
  Frames(40);  // every flash over
  const Picture won = Shoot(Named(size, "won"), true);
  const UIRect lost = hero->IsDead() ? heroSlot : foeSlot, kept = hero->IsDead() ? foeSlot : heroSlot;
  EXPECT_GT(ChangedShare(open, won, lost), 0.3f) << "the loser's slot is crossed out and dimmed";
  EXPECT_LT(ChangedShare(open, won, kept), 0.05f) << "the winner's slot looks as it did";
  for (const UIRect& r : {heroStandbySlot, foeStandbySlot})
    EXPECT_LT(ChangedShare(open, won, r), 0.05f) << "the fighters who stood off were never hit";
}

INSTANTIATE_TEST_SUITE_P(Screens, HudPicture, ::testing::Values(Vector2(1280, 720), Vector2(360, 640)),
                         [](const testing::TestParamInfo<Vector2>& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace fightui_test
