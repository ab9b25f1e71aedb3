// The hint line's pill: it grows to hold its text, wrapped at the widest it may be on the
// screen, so no word runs past its edge on a narrow phone, and fits again when the text changes.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "ui/TextPill.h"

namespace {

class Pill : public ::testing::Test {
 protected:
  void SetUp() override {
    world.CreateScene("Test");
    GameObject* root = GameObject::Create("Overlay");
    root->AddComponent<Canvas>();  // 1280 x 720 reference, matched half and half
    pillObject = root->AddChild(GameObject::CreateDetached("HintPanel"));
    pillRect = pillObject->AddComponent<RectTransform>();
    pillRect->anchorMin = pillRect->anchorMax = {0.5f, 0.0f};
    pillRect->sizeDelta = {460, 56};
    GameObject* label = pillObject->AddChild(GameObject::CreateDetached("HintText"));
    label->AddComponent<RectTransform>()->Stretch();
    text = label->AddComponent<Text>();
    text->fontSize = 28;
    pill = pillObject->AddComponent<TextPill>();
    pill->label = text;
    pill->maxWidth = 900;  // as the levels have it
  }
  // The label's lines as the renderer lays them out, at the label's own width.
  TextLayout Drawn() const {
    UIRect r;
    EXPECT_TRUE(ScreenRectOf(*text->gameObject(), world.screenSize, r));
    const float scale = r.size().x / CanvasSizeOf(*text->gameObject(), world.screenSize).x;
    return Font::Get(text->font)->Layout(text->text, text->fontSize, r.size().x / scale);
  }

  World world;
  GameObject* pillObject = nullptr;
  RectTransform* pillRect = nullptr;
  Text* text = nullptr;
  TextPill* pill = nullptr;
};

TEST_F(Pill, ALongHintWrapsInsideThePillOnAnUprightPhoneAndAShortOneStaysOneLine) {
  ASSERT_NE(Font::Get("DejaVuSans-Bold.ttf"), nullptr);
  struct Case {
    Vector2 screen;
    std::string hint;
    size_t lines;
  };
  const Case cases[] = {
      {{360, 640}, "They wait in the amber zone: dig under them when ready", 2},
      {{360, 640}, "Tap", 1},
      {{1280, 720}, "They wait in the amber zone: dig under them when ready", 1},
      {{1080, 2340}, "Swim, free your friend, ride the updraft, then mind the beam", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint + " at " + std::to_string(int(c.screen.x)));
    world.screenSize = c.screen;
    text->text = c.hint;
    world.Frame(0.02f);
    const TextLayout lines = Drawn();
    EXPECT_EQ(lines.lineWidths.size(), c.lines);
    const float canvasWidth = CanvasSizeOf(*pillObject->parent(), c.screen).x;
    EXPECT_LE(pillRect->sizeDelta.x, std::min(pill->maxWidth, canvasWidth - 2 * pill->edgeMargin) + 1e-3f);
    EXPECT_NEAR(pillRect->sizeDelta.y, lines.size.y + pill->padding.y, 1e-3f) << "as tall as its lines";
    for (float w : lines.lineWidths) EXPECT_LE(w, pillRect->sizeDelta.x - pill->padding.x + 1.0f) << "a line past the edge";
    EXPECT_TRUE(text->wrap);
  }
}

}  // namespace
