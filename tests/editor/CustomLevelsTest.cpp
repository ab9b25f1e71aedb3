// The player's own levels beside the campaign, as a player reaches them: the pause panel's My
// levels opens the list, a row shows the saved level's thumbnail and best stars, a tap plays it
// under its own name, a win keeps its best stars in the save at once (never fewer), and Campaign
// goes back to the game's level. A saved level that no longer reads is refused on the list's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EditorTestKit.h"
#include "app/Session.h"
#include "editor/CustomLevels.h"
#include "editor/CustomLevelsScreen.h"
#include "editor/LevelEditorScreen.h"
#include "engine/SceneManager.h"
#include "editor/LevelFiles.h"
#include "editor/LevelProof.h"
#include "editor/Playtest.h"
#include "editor/SharedLevel.h"
#include "app/Harness.h"
#include "editor/LevelThumbnail.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/GameC.h"
#include "game/SceneCustomManager.h"
#include "save/SaveLoadSystem.h"
#include "ui/LevelUI.h"
#include "ui/WinUI.h"

using harness::ReadAll;

namespace {
// A fixed step makes runs repeatable: Frames(3) advances the game by 3/60 = 0.05 seconds, however
// long the machine takes.
constexpr float kFrame = 1.0f / 60.0f;
const std::string kGameAssets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";

// Runs a whole Session headless against a data folder of its own, at the screen size given by the
// test parameter. The layout differs between sizes, so the tests look up objects by name and tap
// where they are drawn rather than at written pixels.
class CustomLevelsFlow : public ::testing::TestWithParam<Vector2> {
 protected:
  // The data folder is set before the Session is made, so what the game reads or saves from its
  // start on goes to the scratch folder. A fatal assertion here keeps the test body from running
  // without a session.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "holeway-custom-XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so it needs a writable string, and pattern holds
    // the real folder name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    Preferences::SetDataDir(dataDir);
    session = std::make_unique<Session>();
    std::string error;
    bool bad = false;
    SessionSetup setup{kGameAssets, 1, "", 1, GetParam()};
    ASSERT_TRUE(session->Start(setup, error, bad)) << error;
    Frames(3);
  }
  void TearDown() override {
    // The session goes first, while its folder still exists and is still the data folder; only
    // then is the setting cleared and the folder removed. The error_code overload reports a failed
    // removal without throwing.
    session.reset();
    Preferences::SetDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  World& world() { return session->world(); }
  void Frames(int n) {
    // These steps run with the finger up, so they let the game go on without pressing anything.
    for (int i = 0; i < n; ++i) session->Step(kFrame, false, Vector2(1, 1));
  }
  // Searches the scenes depth first and returns the first match, so a name shared by several
  // objects, such as a row's Delete key, needs a narrower search. Null means that no live, active
  // object has the name, which is how the tests check that a panel is closed.
  GameObject* Named(const std::string& name) {
    for (auto& scene : world().scenes())
      for (auto& root : scene->roots())
        if (GameObject* found = Under(root.get(), name)) return found;
    return nullptr;
  }
  static GameObject* Under(GameObject* o, const std::string& name) {
    // A dead or inactive match does not end the search; it goes on among the children.
    if (o->name == name && o->IsAlive() && o->activeInHierarchy()) return o;
    for (auto& child : o->children())
      if (GameObject* found = Under(child.get(), name)) return found;
    return nullptr;
  }
  // A tap on the object where it shows on the screen, as a finger makes it.
  void Tap(const std::string& name) {
    GameObject* object = Named(name);
    ASSERT_NE(object, nullptr) << name;
    // The negative start marks an object that CollectUI does not return, so the check below fails
    // instead of a tap landing at some unrelated point.
    Vector2 at(-1.0f);
    for (const UIElement& e : CollectUI(world(), world().screenSize))
      if (e.object == object) at = e.LocalToScreen(e.rect.center());
    ASSERT_GE(at.x, 0.0f) << name << " is not on the screen";
    // The press and the release are separate steps at the same point. The three idle frames after
    // them let the tap take effect, a change of scene included, before the test looks at the
    // result.
    session->Step(kFrame, true, at);
    session->Step(kFrame, false, at);
    Frames(3);
  }
  std::string SceneName() { return SceneManager::GetActiveSceneName(); }

  std::unique_ptr<Session> session;
  std::string dataDir;
};

// Saves with an empty proof, so the level is unproven. The stem comes from the name: "Cave run" is
// stored as cave-run, which is also the end of its row's name, "Level:cave-run".
void SaveSmallLevel(const std::string& name) {
  LevelDocument doc(editor_test::Palette());
  editor_test::BuildSmallLevel(doc);
  std::string stem, error;
  ASSERT_TRUE(LevelFiles::Save(name, doc.Text(), "", LevelThumbnail::Png(doc, editor_test::Palette()), stem, error)) << error;
}

TEST_P(CustomLevelsFlow, FromThePausePanelALevelIsListedPlayedUnderItsNameAndItsBestStarsKept) {
  SaveSmallLevel("Cave run");
  Tap("PauseButton");
  Tap("MyLevelsButton");
  ASSERT_EQ(SceneName(), "levels");
  auto* list = world().FindObjectOfType<CustomLevelsScreen>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->levels().size(), 1u);
  // This has to hold on the upright phone as well as in landscape.
  EXPECT_GE(list->rowsPerPage(), 3);
  GameObject* row = Named("Level:cave-run");
  ASSERT_NE(row, nullptr);
  GameObject* thumbnail = Named("Thumbnail");
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail->GetComponent<Image>()->sprite, LevelFiles::Folder() + "/cave-run.png");
  EXPECT_FALSE(Named("PreviousPage")) << "one page needs no page keys";

  Tap("Level:cave-run");
  ASSERT_EQ(SceneName(), "cave-run");
  ASSERT_TRUE(WorldContext<CustomLevelPlay>().active);
  auto* label = world().FindObjectOfType<Nuvora::UI::LevelUI>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->levelText->text, "Cave run");

  // What the game controller does on a win: stars kept at once, the better of two wins.
  WorldContext<CustomLevelPlay>().won(3);
  WorldContext<CustomLevelPlay>().won(2);
  EXPECT_EQ(CustomLevels::StarsOf("cave-run"), 3);
  // Reads the stored text rather than asking CustomLevels again, which shows that the stars
  // reached the preferences without a separate save step.
  const std::string stored = Preferences::GetString(SaveLoadSystem::DataKey);
  EXPECT_NE(stored.find(R"("CustomLevels":{"Stars":{"Value":{"cave-run":3}}})"), std::string::npos) << stored;
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1) << "a player's level is no campaign progress";

  // The win screen's key says it goes back to the list, where the row now shows its three stars.
  auto* win = world().FindObjectOfType<WinUI>(true);
  ASSERT_NE(win, nullptr);
  win->Show();
  ASSERT_NE(win->nextLabel.Get(), nullptr);
  EXPECT_EQ(win->nextLabel->text, "My levels");
  WorldContext<CustomLevelPlay>().next();
  Frames(3);
  ASSERT_EQ(SceneName(), "levels");
  // Counts just the children drawn with the earned star's sprite, so the thumbnail and other
  // pictures in the row do not add to the total.
  int earned = 0;
  for (auto& child : Named("Level:cave-run")->children())
    if (auto* image = child->GetComponent<Image>(); image && image->sprite == "ui/star.png") ++earned;
  EXPECT_EQ(earned, 3);

  Tap("Campaign");
  EXPECT_EQ(SceneName(), SceneCustomManager::SceneNameOfLevel(1));
  EXPECT_FALSE(WorldContext<CustomLevelPlay>().active);
}

TEST_P(CustomLevelsFlow, ALevelThatNoLongerReadsIsRefusedOnTheListsLineAndNewLevelNeverTakesASavedName) {
  // Takes the name "My level" on purpose, so that the new level further down has to move on to "My
  // level 2".
  SaveSmallLevel("My level");
  SaveSmallLevel("Broken");
  // Cuts a well saved file short in the middle of its JSON. The temporary stream closes at the end
  // of the statement, so the text is on disk before the list opens. The row is still listed and
  // can be tapped; the refusal comes when the level is opened.
  std::ofstream(LevelFiles::Folder() + "/broken.json") << "{\"objects\": [";
  Tap("PauseButton");
  Tap("MyLevelsButton");
  Tap("Level:broken");
  EXPECT_EQ(SceneName(), "levels");
  auto* list = world().FindObjectOfType<CustomLevelsScreen>();
  const std::string line = list->status->text;
  EXPECT_NE(line.find("broken.json"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;

  Tap("NewLevel");
  EXPECT_EQ(SceneName(), "editor");
  EXPECT_EQ(LevelEditorScreen::State().name, "My level 2");
  EXPECT_TRUE(LevelEditorScreen::State().document->Pieces().empty());
}

TEST_P(CustomLevelsFlow, DeleteAsksFirstKeepLeavesTheLevelAndDeleteTakesItsFilesAndStars) {
  SaveSmallLevel("Cave run");
  SaveSmallLevel("Other");
  CustomLevels::RecordStars("cave-run", 2);
  // An export lying beside the level must go with it, although Save did not write this one.
  std::ofstream(LevelFiles::Folder() + "/cave-run.holeway") << "an export";
  Tap("PauseButton");
  Tap("MyLevelsButton");
  auto* list = world().FindObjectOfType<CustomLevelsScreen>();
  ASSERT_NE(list, nullptr);
  // Both rows have a Delete key, so the search stays within the children of the cave-run row. It
  // looks the key up afresh on each call instead of keeping a pointer across frames.
  auto rowDelete = [&] {
    for (auto& child : Named("Level:cave-run")->children())
      if (child->name == "Delete") return child.get();
    // The cast gives both returns the type GameObject*, which the lambda's deduced return type
    // requires.
    return static_cast<GameObject*>(nullptr);
  };
  ASSERT_NE(rowDelete(), nullptr);
  const std::string key = "Level:cave-run/Delete";
  // The same press, release and wait as Tap, but aimed at one object instead of the first with a
  // given name.
  auto tapRowDelete = [&] {
    Vector2 at(-1.0f);
    for (const UIElement& e : CollectUI(world(), world().screenSize))
      if (e.object == rowDelete()) at = e.LocalToScreen(e.rect.center());
    ASSERT_GE(at.x, 0.0f) << key << " is not on the screen";
    session->Step(kFrame, true, at);
    session->Step(kFrame, false, at);
    Frames(3);
  };

  tapRowDelete();
  ASSERT_NE(Named("DeleteConfirm"), nullptr) << "Delete asks before it deletes";
  EXPECT_EQ(list->deleteTitle->text, "\"Cave run\" and its stars go for good");
  Tap("KeepLevel");
  EXPECT_EQ(Named("DeleteConfirm"), nullptr);
  EXPECT_TRUE(std::filesystem::exists(LevelFiles::Folder() + "/cave-run.json"));
  EXPECT_EQ(list->levels().size(), 2u);

  tapRowDelete();
  Tap("ConfirmDelete");
  EXPECT_EQ(SceneName(), "levels");
  EXPECT_EQ(list->statusLine(), "Deleted \"Cave run\"");
  ASSERT_EQ(list->levels().size(), 1u);
  EXPECT_EQ(list->levels()[0].stem, "other");
  EXPECT_EQ(Named("Level:cave-run"), nullptr);
  for (const char* ending : {".json", ".png", ".proof.txt", ".holeway"})
    EXPECT_FALSE(std::filesystem::exists(LevelFiles::Folder() + "/cave-run" + ending)) << ending;
  EXPECT_EQ(CustomLevels::StarsOf("cave-run"), 0) << "a new level under the name starts without stars";
  EXPECT_TRUE(std::filesystem::exists(LevelFiles::Folder() + "/other.json"));
}

// The size picks the suffix of the test's name: 1280 > 720 gives Landscape, and 360 > 640 is
// false, so it gives UprightPhone.
INSTANTIATE_TEST_SUITE_P(Screens, CustomLevelsFlow, ::testing::Values(Vector2(1280, 720), Vector2(360, 640)),
                         [](const auto& info) { return info.param.x > info.param.y ? "Landscape" : "UprightPhone"; });

// Stamps a short recording for exactly this scene text. The recording is not played here; the
// stamp ties it to the text, so a later change to the scene leaves the proof unmatched.
SharedLevel ProvenSmallLevel(const std::string& name) {
  LevelDocument doc(editor_test::Palette());
  editor_test::BuildSmallLevel(doc);
  return {name, doc.Text(), LevelProof::Stamp("screen 1280 720\n1x 0 0 0\n", doc.Text())};
}

TEST_P(CustomLevelsFlow, ASharedLinkOfAProvenLevelIsOfferedAndPlaysAsThePlayersOwnWithoutReplacingTheirs) {
  SaveSmallLevel("Bridge");  // the player's own level of the same name stays as it was
  const std::string before = ReadAll(LevelFiles::Folder() + "/bridge.json");
  // The offer is made before the list opens, and the list then shows it. The second argument names
  // where the level came from and appears in the refusal line.
  CustomLevels::OfferShared("#" + SharedLevelFormat::LinkFragment(ProvenSmallLevel("Bridge")), "the page's address");
  CustomLevels::OpenList();
  Frames(3);
  ASSERT_NE(Named("SharedOffer"), nullptr);
  EXPECT_NE(Named("OfferTitle")->GetComponent<Text>()->text.find("Bridge"), std::string::npos);
  Tap("PlayShared");
  // The stem bridge is taken by the player's own level, so the shared one is stored as bridge-2.
  EXPECT_EQ(SceneName(), "bridge-2");
  EXPECT_EQ(ReadAll(LevelFiles::Folder() + "/bridge.json"), before);
  std::string error;
  auto kept = LevelFiles::Load("bridge-2", error);
  ASSERT_TRUE(kept) << error;
  EXPECT_FALSE(kept->proof.empty()) << "the shared level stays proven";
}

TEST_P(CustomLevelsFlow, EditACopyOpensTheSharedLevelInTheEditorStillProven) {
  const SharedLevel level = ProvenSmallLevel("Bridge");
  // OfferShared takes the text of an exported file here, where the other tests give it a link's
  // fragment.
  CustomLevels::OfferShared(SharedLevelFormat::ExportText(level), "bridge.holeway");
  CustomLevels::OpenList();
  Frames(3);
  Tap("EditShared");
  EXPECT_EQ(SceneName(), "editor");
  // The text has to match to the byte, because the proof was stamped for it.
  EXPECT_EQ(LevelEditorScreen::State().document->Text(), level.scene);
  EXPECT_TRUE(Playtest::Proves(Playtest::State().proof, level.scene));
}

TEST_P(CustomLevelsFlow, ALinkThatIsNoProvenLevelIsRefusedInOneLineAndNothingIsOffered) {
  SharedLevel unproven = ProvenSmallLevel("Bridge");
  unproven.proof.clear();
  SharedLevel edited = ProvenSmallLevel("Bridge");
  // The searched text is 9 characters long, so the insertion lands just after the opening quote of
  // the first name and the JSON stays well formed.
  edited.scene.insert(edited.scene.find("\"name\": \"") + 9, "Renamed");  // reads, but is not what was won
  // The reasons run from a missing proof, through a proof of another text, to a level link that
  // cannot be decoded and a fragment that is no level link at all.
  const struct {
    std::string text;
    const char* why;
  } cases[] = {
      {"#" + SharedLevelFormat::LinkFragment(unproven), "not proven: it comes without a winning recording"},
      {"#" + SharedLevelFormat::LinkFragment(edited), "not proven"},
      {"#level=@@@@", "damaged"},
      {"#somewhere-else", "not a shared Holeway level"},
  };
  for (const auto& c : cases) {
    CustomLevels::OfferShared(c.text, "the page's address");
    CustomLevels::OpenList();
    Frames(3);
    EXPECT_EQ(Named("SharedOffer"), nullptr) << c.why;
    const std::string line = world().FindObjectOfType<CustomLevelsScreen>()->statusLine();
    // rfind with position 0 tests that the line starts with this text, so the source is named
    // ahead of the reason.
    EXPECT_EQ(line.rfind("This shared level cannot be opened: the page's address: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.why), std::string::npos) << line << " (expected: " << c.why << ")";
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  // The data folder started empty, so an empty list shows that none of the refused offers was
  // saved.
  EXPECT_TRUE(LevelFiles::List().empty());
}

}  // namespace
