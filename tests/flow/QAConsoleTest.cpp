// The QA console: the typed number, the panel's buttons, and loading a level beside a base
// scene or, with one scene loaded, in its place.
#include "FlowTestKit.h"
#include "game/QAConsole.h"
#include "save/SaveLoadSystem.h"

namespace flow_test {
namespace {

struct TypedCase {
  std::string text;
  int number;
};

class TypedNumber : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumber, IsDecimalOrZero) { EXPECT_EQ(QAConsole::ParseLevelNumber(GetParam().text), GetParam().number); }

INSTANTIATE_TEST_SUITE_P(Cases, TypedNumber,
                         ::testing::Values(TypedCase{"3", 3}, TypedCase{" 12\n", 12}, TypedCase{"+2", 2},
                                           TypedCase{"-1", -1}, TypedCase{"", 0}, TypedCase{"   ", 0},
                                           TypedCase{"abc", 0}, TypedCase{"2x", 0}, TypedCase{"0x10", 0},
                                           TypedCase{"1 2", 0}, TypedCase{"99999999999", 0}));

class Console : public FlowWorld {
 protected:
  // A console with its panel, field and buttons, in a scene of its own that survives loads.
  QAConsole* MakeConsole() {
    auto root = GameObject::CreateDetached("QA");
    auto panel = GameObject::CreateDetached("Panel");
    auto field = GameObject::CreateDetached("Field");
    auto show = GameObject::CreateDetached("Show");
    auto load = GameObject::CreateDetached("Load");
    input = field->AddComponent<InputField>();
    showButton = show->AddComponent<Button>();
    loadButton = load->AddComponent<Button>();
    this->panel = panel.get();
    panel->SetActive(false);
    auto* console = root->AddComponent<QAConsole>();
    console->qaPanel = panel.get();
    console->levelInputField = input;
    console->showQAConsoleButton = showButton;
    console->loadLevelButton = loadButton;
    panel->AddChild(std::move(field));
    panel->AddChild(std::move(load));
    root->AddChild(std::move(panel));
    root->AddChild(std::move(show));
    world.dontDestroyOnLoadScene().AddRoot(std::move(root));
    return console;
  }
  InputField* input = nullptr;
  Button* showButton = nullptr;
  Button* loadButton = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(Console, TheShowButtonFlipsThePanelAndLoadHidesItWithoutClosing) {
  QAConsole* console = MakeConsole();
  Open("A");
  showButton->onClick.Invoke();
  EXPECT_TRUE(console->isOpen());
  EXPECT_TRUE(panel->activeSelf());
  input->SetText("3");
  loadButton->onClick.Invoke();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(console->isOpen()) << "only hidden";
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"C"});
  showButton->onClick.Invoke();  // the flag was still open: this click closes
  EXPECT_FALSE(console->isOpen());
  EXPECT_FALSE(panel->activeSelf());
}

// The game replaces scenes, so one is loaded: there is nothing at position 1 to unload, and a
// level added beside the playing one would run two levels at once.
TEST_F(Console, WithOneSceneLoadedTheLevelReplacesIt) {
  Open("A");
  QAConsole::LoadTypedLevel("2");
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"B"});
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "B");
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 2) << "the saved record follows the loaded number";
  EXPECT_EQ(SLS::Data().Game.LevelDisplay.Value(), 2);
}

TEST_F(Console, BesideABaseSceneTheLevelAtPositionOneMakesWay) {
  Open("Extra");
  SceneManager::LoadScene("A", LoadSceneMode::Additive);
  world.Frame(kFrame);
  QAConsole::LoadTypedLevel("3");
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Extra", "C"}));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Extra");
}

TEST_F(Console, ANumberOutsideTheBuildListChangesNothing) {
  Open("A");
  for (const char* typed : {"5", "-1", "70000"}) {
    log.Clear();
    QAConsole::LoadTypedLevel(typed);
    world.Frame(kFrame);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"A"}) << typed;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << typed;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "QAConsole: no scene with build index")) << typed;
  }
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1) << "a refused number is not recorded";
}

TEST_F(Console, AConsoleWithoutItsControlsDoesNothing) {
  auto root = GameObject::CreateDetached("QA");
  root->AddComponent<QAConsole>();
  Open("A");
  world.dontDestroyOnLoadScene().AddRoot(std::move(root));
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"A"});
  EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
}  // namespace flow_test
