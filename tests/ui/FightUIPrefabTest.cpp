// The fight HUD prefab: its wiring, its layout from a small phone held upright to a wide screen,
// and its widgets following a real duel.
#include <filesystem>

#include "engine/ui/UILayout.h"
#include "ui/FightUITestKit.h"

namespace fightui_test {
namespace {

// The HUD is read one frame after the session starts and before any OnStartFight, so the checks
// see the state the prefab brings along, not one a fight has set.
TEST_F(HudScene, ThePrefabWiresEightSlotsASideAndACountHiddenUntilAFight) {
  ASSERT_NE(ui->fightUI.Get(), nullptr);
  EXPECT_FALSE(ui->fightUI->activeSelf());
  ASSERT_EQ(ui->players.size(), 8u);
  ASSERT_EQ(ui->enemies.size(), 8u);
  for (auto [compact, count] : {std::pair{ui->playersCompact, ui->playersCount}, {ui->enemiesCompact, ui->enemiesCount}}) {
    ASSERT_TRUE(compact && count);
    EXPECT_FALSE(compact->activeSelf()) << "the count shows only when a side has more fighters than slots";
  }
  ASSERT_TRUE(ui->versus);
  std::string sprites[2];
  // Side 0 is the squad and side 1 the enemies. The ASSERTs stop the test at a null slot or layer,
  // since the lines after them dereference it.
  for (int side = 0; side < 2; ++side) {
    for (auto& slot : side == 0 ? ui->players : ui->enemies) {
      ASSERT_NE(slot.Get(), nullptr);
      SCOPED_TRACE(slot->gameObject()->name);
      ASSERT_TRUE(slot->main && slot->blink && slot->dead);
      EXPECT_FALSE(slot->dead->gameObject()->activeSelf()) << "no dead mark before a death";
      EXPECT_FLOAT_EQ(slot->blink->color.a, 0.0f) << "the flash layer starts clear";
      EXPECT_GT(slot->blinkTime, 0.0f);
      EXPECT_GT(slot->colorBlinkMax.a, 0.5f) << "a flash that shows";
      EXPECT_FALSE(slot->main->raycastTarget || slot->blink->raycastTarget || slot->dead->raycastTarget)
          << "digging goes on under the HUD";
      // Sprite names are paths relative to the assets folder. Building on HOLEWAY_SOURCE_DIR keeps
      // the check independent of the working directory.
      for (const std::string& sprite : {slot->main->sprite, slot->dead->sprite})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(HOLEWAY_SOURCE_DIR) + "/assets/" + sprite)) << sprite;
      // Overwritten on each pass, so the comparison after the loops is between the last slot of
      // one side and the last slot of the other.
      sprites[side] = slot->main->sprite;
    }
  }
  EXPECT_NE(sprites[0], sprites[1]) << "the squad and the enemies have their own portraits";
}

// Every slot and the badge of the open HUD, on a screen of `screen` pixels.
struct HudLayout {
  std::vector<UIRect> squad, enemies;
  UIRect badge;
  float canvasScale = 1;
};

// Maps two opposite corners to pixels and sorts them per axis, so min stays below max whichever
// way the mapping turns the rectangle.
UIRect OnScreen(const UIElement& e) {
  Vector2 a = e.LocalToScreen(e.rect.min), b = e.LocalToScreen(e.rect.max);
  return {glm::min(a, b), glm::max(a, b)};
}

// Strict comparisons let neighbours touch: a rectangle ending at x = 100 does not overlap one
// starting at x = 100.
bool Overlap(const UIRect& a, const UIRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// No window is needed. The session starts once, and CollectUI lays the same world out again for
// each screen size.
TEST_F(HudScene, TheOpenHudFitsEveryScreenFromAnUprightPhoneToAWideMonitor) {
  ui->fightUI->SetActive(true);  // every slot of the prefab is shown
  // Five shapes, each in both orientations.
  const Vector2 screens[] = {{360, 640},  {640, 360},   {720, 1280}, {1280, 720}, {1920, 1080},
                             {1080, 1920}, {1080, 2340}, {2340, 1080}, {768, 1024}, {1024, 768}};
  for (Vector2 screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    HudLayout layout;
    bool badge = false;
    for (const UIElement& e : CollectUI(session.world(), screen)) {
      const std::string& name = e.object->name;
      GameObject* parent = e.object->parent();
      if (name == "Main" && parent) {
        // A prefix test: "Squad0" counts as squad, while any other parent of a "Main" counts as an
        // enemy. A stray "Main" elsewhere would therefore break the count of eight below.
        bool squad = parent->name.rfind("Squad", 0) == 0;
        (squad ? layout.squad : layout.enemies).push_back(OnScreen(e));
      } else if (name == "Versus") {
        layout.badge = OnScreen(e);
        layout.canvasScale = e.canvasScale;
        badge = true;
      }
    }
    // Without these counts the loops below could pass on empty lists, and the indexing of slots 0
    // and 2 would have nothing to stand on.
    ASSERT_TRUE(badge);
    ASSERT_EQ(layout.squad.size(), 8u);
    ASSERT_EQ(layout.enemies.size(), 8u);

    std::vector<UIRect> all = layout.squad;
    all.insert(all.end(), layout.enemies.begin(), layout.enemies.end());
    // The order gives the traced index its meaning: 0 to 7 are the squad, 8 to 15 the enemies, 16
    // the badge.
    all.push_back(layout.badge);
    // The level panel takes the top centre, 96 canvas units down from the top edge.
    const float panelBottom = screen.y - 96 * layout.canvasScale;
    for (size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(i);
      const UIRect& r = all[i];
      // y grows upwards from the bottom edge, so max.y is an element's top and is what has to stay
      // below the level panel.
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y) << "clipped";
      EXPECT_LE(r.max.y, panelBottom) << "under the level panel";
      for (size_t j = i + 1; j < all.size(); ++j) EXPECT_FALSE(Overlap(r, all[j])) << "covers element " << j;
    }
    for (const UIRect& r : layout.squad) EXPECT_LT(r.max.x, layout.badge.min.x) << "the squad on the left";
    for (const UIRect& r : layout.enemies) EXPECT_GT(r.min.x, layout.badge.max.x) << "the enemies on the right";
    // Slot 0 of each side is the one nearest the badge.
    EXPECT_LT(layout.badge.min.x - layout.squad[0].max.x, layout.badge.min.x - layout.squad[2].max.x);
    EXPECT_LT(layout.enemies[0].min.x - layout.badge.max.x, layout.enemies[2].min.x - layout.badge.max.x);
    EXPECT_GE(layout.squad[0].size().x, 32.0f) << "pixels: big enough to read a face";
  }
}

// Nothing here writes health: the blows come from the fighters themselves, and the HUD has to pick
// them up through its own bindings.
TEST_F(HudScene, InARealDuelEveryBlowFlashesTheVictimsSlotAndTheLoserGetsTheDeadMark) {
  auto* hero = Fighter<PlayerCharacter>("Hero0");
  auto* foe = Fighter<EnemyCharacter>("Foe0");
  auto* standby = Fighter<PlayerCharacter>("Hero1");
  ASSERT_TRUE(hero && foe && standby);
  hero->Initiate();
  foe->Initiate();
  hero->SetOpponent(foe);
  foe->SetOpponent(hero);
  Frames(5);
  ui->OnStartFight({hero, standby}, {foe});
  EXPECT_TRUE(ui->fightUI->activeSelf());
  // Two squad members and one enemy were passed, so squad slot 2 and enemy slot 1 are the first
  // surplus ones.
  EXPECT_FALSE(ui->players[2]->gameObject()->activeSelf());
  EXPECT_FALSE(ui->enemies[1]->gameObject()->activeSelf());
  hero->StartFight(0);
  foe->StartFight(0);

  // Count the flashes each slot starts while the duel runs.
  int flashes[2] = {0, 0};
  bool wasBlinking[2] = {false, false};
  CharacterHealthWidget* slots[2] = {ui->players[0].Get(), ui->enemies[0].Get()};
  // Blows are counted as health points lost by the pair: a total going from 6 to 5 adds 1.
  int blows = 0, lastHealth = hero->Health() + foe->Health();
  // 3000 frames of 0.02 s are 60 s of game time; the limit keeps a stalled duel from looping
  // forever.
  for (int frame = 0; frame < 3000 && !hero->IsDead() && !foe->IsDead(); ++frame) {
    Frames(1);
    int health = hero->Health() + foe->Health();
    blows += lastHealth - health;
    lastHealth = health;
    for (int i = 0; i < 2; ++i) {
      bool blinking = slots[i]->IsBlinking();
      // Counts the change from not blinking to blinking, so a flash lasting several frames counts
      // once.
      if (blinking && !wasBlinking[i]) ++flashes[i];
      wasBlinking[i] = blinking;
    }
  }
  ASSERT_TRUE(hero->IsDead() || foe->IsDead()) << "the duel ends within a minute";
  CharacterHealthWidget* loser = hero->IsDead() ? slots[0] : slots[1];
  CharacterHealthWidget* winner = hero->IsDead() ? slots[1] : slots[0];
  EXPECT_TRUE(loser->dead->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(loser->main->color.a, 0.5f);
  EXPECT_FALSE(winner->dead->gameObject()->activeSelf());
  EXPECT_GE(blows, 3) << "three hit points at least came off";
  // The blows come further apart than a flash lasts, so each starts one; the last one kills.
  EXPECT_EQ(flashes[0] + flashes[1], blows - 1) << "every blow but the killing one flashed";
  EXPECT_FALSE(ui->players[1]->IsBlinking()) << "the fighter standing off was never hit";

  ui->OnStopFight();
  // 110 frames are 2.2 s, just past the two seconds the HUD stays open.
  Frames(110);
  EXPECT_FALSE(ui->fightUI->activeSelf());
  EXPECT_EQ(hero->HealthChanged.Count(), 0u);
  EXPECT_EQ(foe->HealthChanged.Count(), 0u);
}

}  // namespace
}  // namespace fightui_test
