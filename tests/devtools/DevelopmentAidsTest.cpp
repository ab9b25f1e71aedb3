// The development aids: collection dumps (numbered, captioned, maps), the timed grid spawner's
// placement and its time label, the animation testers finding their players, and the hierarchy
// separator read from a scene file with its defaults.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "devtools/AnimationTester_Animator.h"
#include "devtools/AnimationTester_Legacy.h"
#include "devtools/Creator.h"
#include "devtools/DebugTools.h"
#include "devtools/DevToolsPanel.h"
#include "devtools/Registration.h"
#include "devtools/Spliter.h"
#include "engine/EngineRegistration.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "engine/World.h"
#include "engine/animation/Registration.h"
#include "engine/ui/Registration.h"
#include "ground/Registration.h"
#include "ground/TempPlane.h"

namespace {

// Exercises the development tools from their text output up to the panel that offers them. The two
// DebugTools tests need only collections and a log capture. The others share the Aids fixture,
// which registers the component types and opens a scene, and then either build objects in code or
// read them from scene text. For the spawner the order is fixed: MakeCreator sets everything up on
// an inactive object, Go activates it and runs one frame, and Tiles reads the result.
TEST(DebugTools, ItemsToStringNumbersCaptionsAndDelimitsAsAsked) {
  const std::vector<int> items = {5, 7};
  const std::vector<int> none;
  struct Case {
    const char* what;
    std::string text, expected;
  };
  for (const Case& c : {
           // The arguments after the collection are the caption, the delimiter and a switch that
           // drops the numbers. A caption is followed by a line break even when no items come
           // after it, hence "Coins\n".
           Case{"numbered", DebugTools::ItemsToString(items), "0: 5\n1: 7"},
           Case{"without numbers", DebugTools::ItemsToString(items, "", "\n", true), "5\n7"},
           Case{"an empty collection with a caption", DebugTools::ItemsToString(none, "Coins"), "Coins\n"},
           Case{"an empty collection alone", DebugTools::ItemsToString(none), ""},
           Case{"captioned", DebugTools::ItemsToString(items, "Stars"), "Stars\n0: 5\n1: 7"},
           Case{"another delimiter", DebugTools::ItemsToString(items, "", ", "), "0: 5, 1: 7"},
           Case{"texts, any range", DebugTools::ItemsToString(std::list<std::string>{"a", "b", "c"}, "", "|", true),
                "a|b|c"},
           Case{"in the set's order", DebugTools::ItemsToString(std::set<int>{9, 3}), "0: 3\n1: 9"},
           Case{"numbers as written", DebugTools::ItemsToString(std::vector<float>{0.5f, 2.0f}, "", " ", true), "0.5 2"},
           Case{"ten and more", DebugTools::ItemsToString(std::vector<int>(11, 1), "", ","),
                "0: 1,1: 1,2: 1,3: 1,4: 1,5: 1,6: 1,7: 1,8: 1,9: 1,10: 1"},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(DebugTools, ListingWritesOneLogLineAndMapsAsKeyValueLines) {
  LogCapture log;
  DebugTools::ListAllItems(std::vector<int>{5, 7}, "Levels");
  DebugTools::ListAllItems(std::vector<int>{5, 7}, "", true);
  // A map is written in its key order, so "coins" comes before "stars" however it was filled.
  DebugTools::ListAllItems(std::map<std::string, int>{{"coins", 3}, {"stars", 2}}, "Record");
  DebugTools::ListAllItems(std::map<int, std::string>{{1, "one"}});
  const std::vector<LogLine>& lines = log.Lines();
  ASSERT_EQ(lines.size(), 4u) << "one line per listing";
  EXPECT_EQ(lines[0].text, "Levels\n0: 5\n1: 7");
  EXPECT_EQ(lines[1].text, "5\n7");
  EXPECT_EQ(lines[2].text, "Record\ncoins: 3\nstars: 2") << "no numbers in a map";
  EXPECT_EQ(lines[3].text, "1: one");
  for (const LogLine& l : lines) EXPECT_EQ(l.level, LogLevel::Info);
}

// Holds the World and the objects of the latest spawner. The raw pointers are not owned: the
// objects belong to the World and last as long as it keeps them.
class Aids : public ::testing::Test {
 protected:
  // Scene text and prefab descriptions name components by type, so the types must be registered
  // before any test reads one. This runs once per test, so the registrations must stand being
  // repeated in one process.
  void SetUp() override {
    RegisterEngineComponents();
    RegisterUIComponents();
    RegisterAnimationComponents();
    RegisterGroundComponents();
    RegisterDevtoolsComponents();
    world.SetActiveScene(&world.CreateScene("Test"));
  }
  // Describes one object with a single TempPlane, in the same name and components form as a scene
  // file's objects.
  static PrefabRef TileTemplate() {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "Tile";
    prefab->description = Json{{"name", "Tile"}, {"components", Json::array({Json{{"type", "TempPlane"}}})}};
    return prefab;
  }
  // A spawner under construction: its object is inactive until Go().
  Creator* MakeCreator(GridSize size, bool needInit) {
    holder = GameObject::Create("Creator");
    // Switched off before the Creator is added, so the component cannot wake while its fields are
    // still unset.
    holder->SetActive(false);
    // A new parent for each call, so Tiles counts only the latest grid even when a test makes
    // several.
    parent = GameObject::Create("Grid");
    label = GameObject::Create("Label")->AddComponent<Text>();
    // The spawner appends its time to this text, so the prefix must still be there afterwards.
    label->text = "grid: ";
    auto* c = holder->AddComponent<Creator>();
    c->tileTemplate = TileTemplate();
    c->parent = parent;
    c->dimension = size;
    c->text = label;
    c->needInit = needInit;
    return c;
  }
  // Activation wakes the spawner, and the frame lets it make its grid and write the label.
  void Go() {
    holder->SetActive(true);
    world.Frame(0.02f);
  }
  // Reads the children of the current parent, so it may only be called after MakeCreator.
  std::vector<GameObject*> Tiles() const {
    std::vector<GameObject*> out;
    for (int i = 0; i < parent->transform().childCount(); ++i)
      out.push_back(parent->transform().GetChild(i)->gameObject());
    return out;
  }
  // The first member and so the last destroyed; the pointers below refer to objects it owns.
  World world;
  GameObject* holder = nullptr;
  GameObject* parent = nullptr;
  Text* label = nullptr;
};

TEST_F(Aids, TheSpawnerCentresItsGridOnTheOriginUnderItsParentAndAppendsTheTime) {
  MakeCreator({3, 2}, false);
  // An offset parent shows the difference: tiles placed relative to it would be centred on (5, 5)
  // and lie at z 5.
  parent->transform().SetPosition({5, 5, 5});  // the copies are placed in the world, not beside it
  Go();
  // A set leaves the order of making open. Comparing floats exactly works here because the
  // positions are multiples of one half.
  std::set<std::pair<float, float>> cells;
  for (GameObject* tile : Tiles()) {
    const Vector3 at = tile->transform().position();
    EXPECT_EQ(at.z, 0.0f);
    cells.insert({at.x, at.y});
    EXPECT_EQ(tile->GetComponent<TempPlane>()->customMesh, nullptr) << "not prepared without needInit";
  }
  // Tiles are one unit apart and shifted back by half of the side less one. Three columns shift by
  // (3 - 1) / 2 = 1 and give -1, 0 and 1; two rows shift by 0.5 and give -0.5 and 0.5.
  const std::set<std::pair<float, float>> expected = {{-1.0f, -0.5f}, {-1.0f, 0.5f}, {0.0f, -0.5f},
                                                      {0.0f, 0.5f},   {1.0f, -0.5f}, {1.0f, 0.5f}};
  EXPECT_EQ(cells, expected);
  EXPECT_TRUE(std::regex_match(label->text, std::regex("grid: [0-9]+ ms"))) << label->text;
  // A second frame on the same spawner must not add another six tiles.
  world.Frame(0.02f);
  EXPECT_EQ(Tiles().size(), 6u) << "once, in the first frame only";
}

TEST_F(Aids, TheSpawnerPreparesEachPlaneWhenAskedAndMakesNothingForAnEmptySide) {
  MakeCreator({2, 2}, true);
  Go();
  ASSERT_EQ(Tiles().size(), 4u);
  for (GameObject* tile : Tiles()) {
    TempPlane* plane = tile->GetComponent<TempPlane>();
    ASSERT_NE(plane->customMesh, nullptr);
    EXPECT_EQ(plane->customMesh->TempPlaneRef, plane) << "each plane owns its own";
  }
  // One side at zero or below is enough to make no tiles, whichever side it is.
  for (GridSize empty : {GridSize{0, 4}, GridSize{4, 0}, GridSize{-2, 3}}) {
    SCOPED_TRACE(std::to_string(empty.x) + " x " + std::to_string(empty.y));
    // A new capture for each case, opened before the spawner exists, so a message from any stage
    // of it would be seen.
    LogCapture log;
    // The spawners of earlier cases are still in the scene, but they have already had their one
    // run and add nothing here.
    MakeCreator(empty, true);
    Go();
    EXPECT_TRUE(Tiles().empty());
    EXPECT_TRUE(std::regex_match(label->text, std::regex("grid: [0-9]+ ms"))) << "still timed: " << label->text;
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(Aids, ASpawnerFileKeepsItsGridWithinLimits) {
  // A side of 100 is accepted and 101 is refused, as are a third number, a fraction and a string.
  // A negative side may be read from a file, since the spawner makes nothing for it.
  for (const auto& [dimension, accepted] : std::vector<std::pair<std::string, bool>>{
           {"[3, 2]", true}, {"[100, -100]", true}, {"[101, 1]", false}, {"[1, 2, 3]", false}, {"[1.5, 2]", false},
           {"\"3x2\"", false}}) {
    SCOPED_TRACE(dimension);
    // Keeps what the reader may log out of the test output.
    LogCapture log;
    SceneReadResult read = SceneReader::ReadText(
        R"({"objects": [{"name": "Spawner", "components": [{"type": "Creator", "fields": {"dimension": )" + dimension +
            "}}]}]}",
        "spawner.json");
    EXPECT_EQ(read.ok(), accepted) << read.error;
    if (!accepted) {
      EXPECT_NE(read.error.find("dimension"), std::string::npos) << "names the field: " << read.error;
    }
  }
}

TEST_F(Aids, TheAnimatorTesterFindsItsObjectsAnimatorAndSetsPlay) {
  GameObject* figure = GameObject::Create("Figure");
  auto* animator = figure->AddComponent<Animator>();
  auto* tester = figure->AddComponent<AnimationTester_Animator>();
  tester->Play();  // not initialised yet: nothing to play, nothing breaks
  EXPECT_EQ(animator->TriggerCount("Play"), 0);
  // Init looks for an Animator on the tester's own object, but only when none has been set.
  tester->Init();
  EXPECT_EQ(tester->animator.Get(), animator);
  tester->Play();
  EXPECT_EQ(animator->TriggerCount("Play"), 1);

  GameObject* other = GameObject::Create("Other");
  auto* otherAnimator = other->AddComponent<Animator>();
  // Placed on Figure, which has an Animator of its own: if Init searched regardless, it would find
  // that one in place of the one set.
  auto* pointed = figure->AddComponent<AnimationTester_Animator>();
  pointed->animator = otherAnimator;
  pointed->Init();
  EXPECT_EQ(pointed->animator.Get(), otherAnimator) << "a set animator is kept";
}

TEST_F(Aids, TheLegacyTesterFindsItsObjectsPlayerAndPlaysTheDefaultClip) {
  // The clip's path is relative to the assets folder, so the folder must be set before the player
  // needs the clip.
  ProjectSettings::Current().assetsFolder = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
  GameObject* figure = GameObject::Create("Figure");
  auto* player = figure->AddComponent<Animation>();
  player->clip = "animation/clips/Fall.clip.json";
  auto* tester = figure->AddComponent<AnimationTester_Legacy>();
  tester->Init();
  EXPECT_EQ(tester->anim.Get(), player);
  // Init only finds the player; starting the clip is left to Play.
  EXPECT_FALSE(player->IsPlaying());
  tester->Play();
  EXPECT_TRUE(player->IsPlaying());
}

// The first object gives no fields and so shows the defaults, and the second sets all four.
TEST_F(Aids, TheSeparatorReadsItsSettingsAndDefaultsToWhiteOnBlackCentred) {
  SceneReadResult read = SceneReader::ReadText(
      R"({"objects": [{"name": "--- UI ---", "components": [{"type": "Spliter"}]},
                      {"name": "--- Level ---", "components": [{"type": "Spliter", "fields": {
                        "textColor": [1, 0.8, 0, 1], "backgroundColor": [0.1, 0.1, 0.3, 1],
                        "textAlignment": 3, "extend": true}}]}]})",
      "split.json");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.roots.size(), 2u);
  const Spliter* plain = read.roots[0]->GetComponent<Spliter>();
  EXPECT_EQ(plain->TextColor(), Color(1, 1, 1, 1));
  EXPECT_EQ(plain->BackgroundColor(), Color(0, 0, 0, 1));
  EXPECT_EQ(plain->TextAlignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(plain->Extend());
  const Spliter* set = read.roots[1]->GetComponent<Spliter>();
  EXPECT_EQ(set->TextColor(), Color(1, 0.8f, 0, 1));
  // Positions are numbered row by row from the upper left, so 3 is the first of the middle row and
  // the default, the centre, is 4.
  EXPECT_EQ(set->TextAlignment(), TextAnchor::MiddleLeft);
  EXPECT_TRUE(set->Extend());
  SceneReadResult bad = SceneReader::ReadText(
      R"({"objects": [{"name": "S", "components": [{"type": "Spliter", "fields": {"textAlignment": 9}}]}]})", "bad.json");
  EXPECT_FALSE(bad.ok()) << "nine positions, 0 to 8";
}

// Follows the list of actions from its making, through use, to the point where its tester has
// gone.
TEST_F(Aids, ThePanelOffersEveryTesterAndTheDumps) {
  GameObject* figure = GameObject::Create("Figure");
  auto* animator = figure->AddComponent<Animator>();
  figure->AddComponent<AnimationTester_Animator>();
  GameObject::Create("Separator")->AddComponent<Spliter>();
  // Runs a frame first, so the objects are fully started before the panel looks for testers.
  world.Frame(0.02f);
  std::vector<DevPanels::Action> actions = DevToolsActions();
  std::vector<std::string> labels;
  for (const auto& a : actions) labels.push_back(a.label);
  // The two dumps come first and each tester adds one button after them. The separator is no
  // tester and adds none, so the Animator button is at index 2.
  EXPECT_EQ(labels, (std::vector<std::string>{"List root objects", "Count components", "Play \"Figure\" (Animator)"}));

  actions[2].run();
  EXPECT_EQ(animator->TriggerCount("Play"), 1) << "the button initialises the tester and plays";
  // Opened only now, so the two lines counted below come from the two dumps alone.
  LogCapture log;
  actions[0].run();
  actions[1].run();
  ASSERT_EQ(log.Lines().size(), 2u);
  // The dump uses the scene's name as caption and numbers the root objects from 0, in the order
  // they were made.
  EXPECT_EQ(log.Lines()[0].text, "Scene \"Test\"\n0: Figure\n1: Separator");
  // The leading line break ties the match to the start of a line, so a longer type name that ends
  // the same way cannot match.
  EXPECT_NE(log.Lines()[1].text.find("\nSpliter: 1"), std::string::npos) << log.Lines()[1].text;
  EXPECT_NE(log.Lines()[1].text.find("\nAnimationTester_Animator: 1"), std::string::npos);

  // The old list still holds the button, so its action must notice by itself that the tester is
  // gone.
  world.Destroy(figure);
  world.Frame(0.02f);
  actions[2].run();  // a button drawn before its tester went does nothing
  // A newly made list drops the dead tester and keeps just the two dumps.
  EXPECT_EQ(DevToolsActions().size(), 2u);
}

}  // namespace
