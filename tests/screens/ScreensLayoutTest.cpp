// The screens' layout on every screen we aim at, from a 360 x 640 phone held upright to a
// 1920 x 1080 monitor and the long phones either way up: each screen lies inside the window,
// its parts inside its panel and clear of each other, and every label fits its box.
#include "ScreensTestKit.h"

#include <map>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "ui/StarAnimation.h"

namespace screens_test {
namespace {

UIRect OnScreen(const UIElement& e) {
  Vector2 a = e.LocalToScreen(e.rect.min), b = e.LocalToScreen(e.rect.max);
  return {glm::min(a, b), glm::max(a, b)};
}
bool Overlap(const UIRect& a, const UIRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bool Inside(const UIRect& inner, const UIRect& outer, float slack = 0.5f) {
  return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
         inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}
bool Under(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

class ScreensLayout : public LevelScreens {
 protected:
  // Every drawn element under `root`, by object name (the first of a name wins), on `size`.
  std::map<std::string, UIRect> Layout(const Vector2& size, const GameObject* root) {
    std::map<std::string, UIRect> out;
    for (const UIElement& e : CollectUI(world(), size)) {
      if (!Under(e.object, root)) continue;
      out.emplace(e.object->name, OnScreen(e));
      if (auto* label = dynamic_cast<Text*>(e.graphic)) CheckFits(*label, e);
    }
    return out;
  }
  // The label's laid-out text is no wider and no taller than its box.
  void CheckFits(const Text& label, const UIElement& e) {
    Font* font = Font::Get(label.font);
    ASSERT_NE(font, nullptr);
    Vector2 text = font->Layout(label.text, label.fontSize).size;
    Vector2 box = e.rect.size();
    EXPECT_LE(text.x, box.x) << "\"" << label.text << "\" is cut off across";
    EXPECT_LE(text.y, box.y * 1.05f) << "\"" << label.text << "\" is cut off at the top or bottom";
  }
  // The parts of a screen's panel: inside it, inside the window, clear of each other.
  void CheckPanel(const std::map<std::string, UIRect>& parts, const std::vector<std::string>& names,
                  const Vector2& size) {
    ASSERT_TRUE(parts.count("Panel"));
    const UIRect window{{0, 0}, size};
    const UIRect panel = parts.at("Panel");
    EXPECT_TRUE(Inside(panel, window)) << "the panel leaves the window";
    for (const std::string& name : names) ASSERT_TRUE(parts.count(name)) << name << " is not drawn";
    for (size_t i = 0; i < names.size(); ++i) {
      const UIRect& a = parts.at(names[i]);
      EXPECT_TRUE(Inside(a, panel)) << names[i] << " leaves the panel";
      for (size_t j = i + 1; j < names.size(); ++j)
        EXPECT_FALSE(Overlap(a, parts.at(names[j]))) << names[i] << " overlaps " << names[j];
    }
  }
};

const Vector2 kScreens[] = {{360, 640},  {640, 360},   {720, 1280}, {1280, 720}, {1920, 1080},
                            {1080, 1920}, {1080, 2340}, {2340, 1080}, {768, 1024}, {1024, 768}};

TEST_F(ScreensLayout, TheTopRowFitsBesideTheLevelLabelOnEveryScreen) {
  GameObject* overlay = Named("Overlay");
  ASSERT_NE(overlay, nullptr);
  for (Vector2 size : kScreens) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    auto parts = Layout(size, overlay);
    const UIRect window{{0, 0}, size};
    std::vector<std::string> row = {"PauseButton", "LevelPanel", "CoinsCounter"};
    for (size_t i = 0; i < row.size(); ++i) {
      ASSERT_TRUE(parts.count(row[i])) << row[i];
      EXPECT_TRUE(Inside(parts[row[i]], window)) << row[i] << " leaves the window";
      for (size_t j = i + 1; j < row.size(); ++j)
        EXPECT_FALSE(Overlap(parts[row[i]], parts[row[j]])) << row[i] << " overlaps " << row[j];
    }
    EXPECT_FALSE(Overlap(parts["HintPanel"], parts["PauseButton"]));

    // The restart key: in the level label beside its number, a finger's width and more from
    // the pause button, and no smaller than the pause button by much.
    ASSERT_TRUE(parts.count("LevelRestart"));
    const UIRect key = parts["LevelRestart"], pause = parts["PauseButton"];
    EXPECT_TRUE(Inside(key, parts["LevelPanel"])) << "the key leaves the label";
    EXPECT_FALSE(Overlap(key, parts["LevelText"])) << "the key covers the level's number";
    EXPECT_FALSE(Overlap(key, parts["CoinsCounter"]));
    EXPECT_GE(key.min.x - pause.max.x, 2.0f * pause.size().x) << "too near the pause button";
    EXPECT_GE(key.size().x, 0.85f * pause.size().x);
    EXPECT_GE(key.size().x, 30.0f) << "pixels across";
  }
}

// A phone's notch, rounded corners and home bar (the browser's safe-area insets): the top row
// and the hint sit inside what they leave, clear of each other as before, while the win
// screen's backdrop still covers the whole screen.
TEST_F(ScreensLayout, TheHudKeepsClearOfANotchAndAHomeBarAndTheBackdropDoesNot) {
  struct Case {
    Vector2 size;
    ScreenInsets insets;
  };
  const Case cases[] = {
      {{720, 1280}, {0, 94, 0, 68}},    // upright: the notch on top, the home bar below
      {{1280, 720}, {94, 0, 94, 42}},   // on its side: the notch at one side, rounded corners at both
      {{1080, 2340}, {0, 132, 0, 0}},
      {{2340, 1080}, {132, 0, 0, 63}},
  };
  GameObject* overlay = Named("Overlay");
  ASSERT_NE(overlay, nullptr);
  GameC::Instance()->OnWin();
  Frames(120);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
    world().safeInsets = c.insets;
    auto parts = Layout(c.size, overlay);
    // The hint line's graphics go with the level's end; it is measured where it is laid out.
    EXPECT_FALSE(parts.count("HintPanel")) << "the hint line is gone under the win screen";
    ASSERT_NE(Named("HintPanel"), nullptr);
    ASSERT_TRUE(ScreenRectOf(*Named("HintPanel"), c.size, parts["HintPanel"]));
    const UIRect safe{{c.insets.left, c.insets.bottom}, {c.size.x - c.insets.right, c.size.y - c.insets.top}};
    std::vector<std::string> hud = {"PauseButton", "LevelPanel", "CoinsCounter", "HintPanel"};
    for (size_t i = 0; i < hud.size(); ++i) {
      ASSERT_TRUE(parts.count(hud[i])) << hud[i];
      EXPECT_TRUE(Inside(parts[hud[i]], safe, 0.01f)) << hud[i] << " reaches under the insets";
      for (size_t j = i + 1; j < hud.size(); ++j)
        EXPECT_FALSE(Overlap(parts[hud[i]], parts[hud[j]])) << hud[i] << " overlaps " << hud[j];
    }
    // Each edge's element keeps its margin inside the safe part, as it keeps it without insets.
    EXPECT_GT(parts["PauseButton"].min.x, safe.min.x + 1.0f);
    EXPECT_LT(parts["PauseButton"].max.y, safe.max.y - 1.0f);
    EXPECT_GT(parts["HintPanel"].min.y, safe.min.y + 1.0f);
    ASSERT_TRUE(parts.count("Backdrop"));
    EXPECT_TRUE(Inside({{0, 0}, c.size}, parts["Backdrop"])) << "the backdrop leaves the corners uncovered";
  }
}

TEST_F(ScreensLayout, TheWinScreenWithItsStarsFitsEveryScreen) {
  GameC::Instance()->OnWin();
  Frames(120);
  GameObject* win = Named("WinScreen");
  for (Vector2 size : kScreens) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    auto parts = Layout(size, win);
    CheckPanel(parts, {"Title", "Star0Image", "Star1Image", "Star2Image", "NextButton"}, size);
  }
}

TEST_F(ScreensLayout, TheLoseScreenFitsEveryScreen) {
  GameC::Instance()->OnLose();
  Frames(30);
  GameObject* lose = Named("LoseScreen");
  for (Vector2 size : kScreens) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    CheckPanel(Layout(size, lose), {"Title", "Reason", "RetryButton"}, size);
  }
}

TEST_F(ScreensLayout, ThePausePanelWithItsSettingsOpenFitsEveryScreen) {
  Frames(1, /*back=*/true);
  Click("SettingsButton");
  Frames(15);
  GameObject* paused = Named("Paused");
  for (Vector2 size : kScreens) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    CheckPanel(Layout(size, paused), {"Title", "ResumeButton", "RestartButton", "SettingsButton", "SoundButton",
                                      "VibrationButton"},
               size);
  }
}

}  // namespace
}  // namespace screens_test
