// The progress bar's fill and caption, and the stage row's marks.
#include <filesystem>

#include "engine/Prefabs.h"
#include "engine/SceneFile.h"
#include "app/ComponentTable.h"
#include "ui/FightUITestKit.h"
#include "ui/ProgressBar.h"
#include "ui/StageProgress.h"

namespace emoji_test {
namespace {

using Progress = EmojiWorld;

// Wires by hand what the ProgressBar prefab brings ready-made: an Image for the fill and a Text
// for the caption, each on its own child. The format is set before the bar is returned, so a
// test's first SetProgress already uses it.
Nuvora::UI::ProgressBar* MakeBar(const std::string& format = "{0} %") {
  GameObject* o = GameObject::Create("Bar");
  auto* bar = o->AddComponent<Nuvora::UI::ProgressBar>();
  bar->bar = o->AddChild(GameObject::CreateDetached("Fill"))->AddComponent<Image>();
  bar->text = o->AddChild(GameObject::CreateDetached("Caption"))->AddComponent<Text>();
  bar->format = format;
  return bar;
}

// One bar runs through every row, so each row must also replace what the row before left; the step
// from 1.0 to 0.0 shows that the fill can shrink.
TEST_F(Progress, TheBarFillsAndCaptionsAFraction) {
  struct Case {
    float progress, fill;
    const char* caption;
  };
  // The fraction form passes the format its value times 100: 0.25 fills a quarter and reads "25
  // %".
  const Case cases[] = {
      {0.25f, 0.25f, "25 %"},
      {0.5f, 0.5f, "50 %"},
      {1.0f, 1.0f, "100 %"},
      {0.0f, 0.0f, "0 %"},
      {1.0f / 3.0f, 1.0f / 3.0f, "33.333336 %"},  // the float's shortest text
      {1.5f, 1.0f, "150 %"},                       // the fill stays in 0..1, the caption tells
  };
  auto* bar = MakeBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    bar->SetProgress(c.progress);
    EXPECT_FLOAT_EQ(bar->bar->fillAmount, c.fill);
    EXPECT_EQ(bar->text->text, c.caption);
  }
  // The last row left a full bar captioned "150 %", so Reset has both to clear. The caption goes
  // back through the format rather than to a blank.
  bar->Reset();
  EXPECT_EQ(bar->bar->fillAmount, 0.0f);
  EXPECT_EQ(bar->text->text, "0 %");
}

// Here the fill is current / count, 3 / 4 = 0.75, while the caption gets the two numbers as they
// came, with no percentage worked out.
TEST_F(Progress, TheCountFormFillsByTheShareAndCaptionsBothNumbers) {
  struct Case {
    const char* format;
    int current, count;
    float fill;
    const char* caption;
  };
  // Placeholders may stand in any order, and a doubled brace prints as a single one, so "{{!}}"
  // comes out as "{!}".
  const Case cases[] = {
      {"{0} %", 3, 4, 0.75f, "3 %"},  // the default shows argument 0 only
      {"{0} / {1}", 3, 4, 0.75f, "3 / 4"},
      {"{1}: {0}{{!}}", 1, 2, 0.5f, "2: 1{!}"},
      {"{0} / {1}", 2, 0, 0.0f, "2 / 0"},  // no count: an empty bar, not NaN
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    auto* bar = MakeBar(c.format);
    bar->SetProgress(c.current, c.count);
    EXPECT_FLOAT_EQ(bar->bar->fillAmount, c.fill);
    EXPECT_EQ(bar->text->text, c.caption);
  }
}

// "{1} %" is bad only in this form, which supplies argument 0 alone; the count form above accepts
// {1}. The others are an unclosed brace, a stray closing one and an index that is no number.
TEST_F(Progress, ABadFormatIsShownAsItIsWithOneWarning) {
  for (const char* format : {"{1} %", "{0", "50 }", "{x}"}) {
    SCOPED_TRACE(format);
    // Cleared for each format, so the count below belongs to this bar alone.
    log.Clear();
    auto* bar = MakeBar(format);
    bar->SetProgress(0.5f);
    // A second, different value must not warn again, or a bar updated every frame would flood the
    // log.
    bar->SetProgress(0.6f);
    EXPECT_EQ(bar->text->text, format);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  }
}

// Stages count from 1: EndStage(n) marks the nth done and lights the one after it, if there is
// one.
TEST_F(Progress, StagesAreMarkedInOrderAndTheLastEndsAlone) {
  GameObject* o = GameObject::Create("Stages");
  auto* row = o->AddComponent<StageProgress>();
  for (int i = 0; i < 3; ++i) {
    StageProgress::Stage s;
    s.image = o->AddChild(GameObject::CreateDetached("S" + std::to_string(i)))->AddComponent<Image>();
    s.inactiveSprite = "off";
    s.inProgressSprite = "on";
    s.doneSprite = "done";
    row->stages.push_back(s);
  }
  auto marks = [&] {
    std::vector<std::string> out;
    for (auto& s : row->stages) out.push_back(s.image->sprite);
    return out;
  };
  // Moves the marks off their starting state first, so the check after Reset proves that it puts
  // them back.
  row->EndStage(2);
  row->Reset();
  EXPECT_EQ(marks(), (std::vector<std::string>{"on", "off", "off"}));
  row->EndStage(1);
  row->EndStage(2);
  EXPECT_EQ(marks(), (std::vector<std::string>{"done", "done", "on"}));
  row->EndStage(3);
  EXPECT_EQ(marks(), (std::vector<std::string>{"done", "done", "done"}));
}

}  // namespace
}  // namespace emoji_test

namespace emoji_test {
namespace {

TEST_F(LevelOne, TheWidgetPrefabsComeWiredAndEveryPictureTheyNameExists) {
  Play();
  // Sprite names are relative to the assets folder. Only a regular file passes, so a name that
  // leads to a directory fails.
  auto exists = [](const std::string& sprite) {
    return std::filesystem::is_regular_file(std::string(HOLEWAY_SOURCE_DIR) + "/assets/" + sprite);
  };
  GameObject* barObject = Instantiate(PrefabLibrary::Load("ProgressBar"));
  ASSERT_NE(barObject, nullptr);
  auto* bar = barObject->GetComponent<Nuvora::UI::ProgressBar>();
  ASSERT_TRUE(bar && bar->bar && bar->text);
  EXPECT_TRUE(exists(bar->bar->sprite));
  bar->SetProgress(0.5f);
  EXPECT_EQ(bar->text->text, "50 %");
  EXPECT_EQ(bar->bar->fillAmount, 0.5f);
  EXPECT_EQ(bar->bar->Method(), Image::FillMethod::Horizontal);

  GameObject* rowObject = Instantiate(PrefabLibrary::Load("StageProgress"));
  ASSERT_NE(rowObject, nullptr);
  auto* row = rowObject->GetComponent<StageProgress>();
  ASSERT_TRUE(row);
  ASSERT_EQ(row->stages.size(), 3u);
  for (auto& stage : row->stages) {
    ASSERT_TRUE(stage.image);
    for (const std::string& sprite : {stage.inactiveSprite, stage.inProgressSprite, stage.doneSprite})
      EXPECT_TRUE(exists(sprite)) << sprite;
  }

  auto* emoji = session.world().FindObjectOfType<EmojiManager>();
  ASSERT_NE(emoji, nullptr);
  for (const auto* list : {&emoji->startSprites, &emoji->rescueSprites, &emoji->reachFightSprites,
                           &emoji->reachFinishSprites, &emoji->deathSprites, &emoji->inactiveSprites}) {
    // An empty list would pass the loop below without checking a single picture.
    EXPECT_FALSE(list->empty());
    for (const std::string& sprite : *list) EXPECT_TRUE(exists(sprite)) << sprite;
  }
  for (const auto* list : {&emoji->rescueTexts, &emoji->reachFightTexts, &emoji->deathTexts}) EXPECT_FALSE(list->empty());
}

TEST(StageRowFile, ARowWithoutStagesOrWithAStrayFieldIsRefusedByName) {
  // No fixture sets this test up, so it registers the component types itself before the reader
  // meets "StageProgress".
  RegisterAllComponents();
  struct Case {
    const char* stages;
    const char* says;
  };
  const Case cases[] = {
      {"[]", "a stage row needs one stage at least"},
      {R"([{"image": null, "doneSprite": "a.png", "shine": 1}])", "a stage has no field \"shine\""},
      {R"([{"doneSprite": 3}])", "doneSprite"},
      {R"(["a.png"])", "expected a stage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stages);
    // The case is spliced in as raw JSON, so a row can give the stages field a wrong shape as well
    // as wrong contents.
    const std::string text = std::string(R"({"objects": [{"name": "Row", "components": [{"type": "StageProgress", "fields": {"stages": )") +
                             c.stages + "}}]}]}";
    SceneReadResult result = SceneReader::ReadText(text, "row.json");
    EXPECT_FALSE(result.ok());
    // The error has to carry the name handed to ReadText as well as the reason, so that a bad
    // scene can be traced to its file.
    EXPECT_NE(result.error.find("row.json"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace emoji_test
