// Level numbers on the list of level scenes: the cyclic mapping, the numbers the game reports,
// the next level, the restart, and what a bad list, a bad number or a bad name does.
#include "FlowTestKit.h"

namespace flow_test {
namespace {

// Gives a SceneCustomManager a list of scene names and checks which scene a number leads to and
// which number is reported back. Where a list is needed the manager is made first, because the
// static calls work on it. Loads happen in a frame, so a test asks for one, runs world.Frame and
// then reads the names of the loaded scenes. The number has two sources: the saved count plus one
// after InitializeByLastLevelLoader, and otherwise the open scene's place in the list. The made-up
// names L1, L2 and so on are for the mapping alone, which loads nothing.
std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("L" + std::to_string(i));
  return names;
}

struct MappingCase {
  int scenes;
  int level;
  std::string scene;
};

class LevelMapping : public FlowWorld, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(LevelMapping, ANumberPlaysItsPlaceInTheListCountedAroundTheList) {
  MakeManager(Names(GetParam().scenes));
  EXPECT_EQ(SceneCustomManager::SceneNameOfLevel(GetParam().level), GetParam().scene);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// The place is (level - 1) % scenes, counted from zero: level 45 of 30 gives 44 % 30 = 14, which
// is L15. Taking one off first is what makes level 9 of 3 the last scene, with 8 % 3 = 2. For
// 2000000000 it is 1999999999 % 3 = 1, so L2.
INSTANTIATE_TEST_SUITE_P(Cases, LevelMapping,
                         ::testing::Values(MappingCase{3, 1, "L1"}, MappingCase{3, 3, "L3"}, MappingCase{3, 4, "L1"},
                                           MappingCase{3, 7, "L1"}, MappingCase{3, 9, "L3"}, MappingCase{30, 31, "L1"},
                                           MappingCase{30, 45, "L15"}, MappingCase{30, 60, "L30"},
                                           MappingCase{1, 5, "L1"},
                                           // far beyond any play: no counting down one list at a time
                                           MappingCase{3, 2000000000, "L2"}));

// `line` is a part of the expected error, looked for inside the logged text, so it may stop short
// of the end as it does for level -4.
struct BadCase {
  std::vector<std::string> names;
  int level;
  std::string line;
};

class NoSceneForTheLevel : public FlowWorld, public ::testing::WithParamInterface<BadCase> {};

// Counting down by the list's length would never end for these.
TEST_P(NoSceneForTheLevel, IsOneErrorLineAndNoLoad) {
  MakeManager(GetParam().names);
  // An open scene is needed to show that the refused load leaves it in place.
  Open("B");
  SceneCustomManager::LoadScene(GetParam().level);
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"B"}) << "nothing else was loaded";
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_NE(log.Lines()[0].text.find(GetParam().line), std::string::npos) << log.Lines()[0].text;
  // A refused load leaves a record too, with `failed` set. It is checked for being there before it
  // is read.
  ASSERT_TRUE(SceneCustomManager::LastLoad());
  EXPECT_TRUE(SceneCustomManager::LastLoad()->failed);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoSceneForTheLevel,
                         ::testing::Values(BadCase{{}, 1, "SceneCustomManager.sceneNames is empty: level 1 has no scene"},
                                           BadCase{{"A", "B"}, 0, "level 0 has no scene (level numbers start at 1)"},
                                           BadCase{{"A", "B"}, -4, "level -4 has no scene"}));

TEST_F(FlowWorld, AnEmptyListInTheFirstSceneNamesItsFile) {
  // The first scene's file is what the author has to mend.
  auto holder = GameObject::CreateDetached("SceneCustomManager");
  // sceneNames is left as made, which is empty.
  holder->AddComponent<SceneCustomManager>()->singletonType = SingletonType::DontDestroyOnLoad;
  // No file is loaded here: the scene is made by hand as "Start" with index 0, and the error still
  // has to name the file that belongs to it.
  world.CreateScene("Start", 0).AddRoot(std::move(holder));
  SceneCustomManager::LoadScene(3);
  // No frame has run, so the error comes from the LoadScene call itself.
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_NE(log.Lines()[0].text.find("tests/flow/data/scenes/start.json: SceneCustomManager.sceneNames is empty"),
            std::string::npos)
      << log.Lines()[0].text;
}

// A name from the list is looked up among the build list's scenes, never opened as a path.
TEST_F(FlowWorld, ANameOutsideTheBuildListLoadsNothingEvenWhenItIsAFile) {
  // These are the ways a name could pass for a file: the path as the project writes it, the bare
  // file name, the full path, and relative forms without the extension. The last one, "a", differs
  // from the listed "A" only in case, so the lookup has to be exact.
  const std::string files[] = {"levels/a.json", "a.json", kProject + "/levels/a.json", "../data/levels/a", "a"};
  MakeManager({files[0], files[1], files[2], files[3], files[4]});
  Open("B");
  for (int level = 1; level <= 5; ++level) {
    // Cleared in each round so that an error from an earlier level cannot satisfy the check. With
    // five names for five levels nothing wraps, and level n is files[n - 1].
    log.Clear();
    SceneCustomManager::LoadScene(level);
    world.Frame(kFrame);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"B"}) << files[level - 1];
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene \"" + files[level - 1] + "\" in the build list")) << files[level - 1];
    EXPECT_TRUE(SceneCustomManager::LastLoad()->failed);
  }
}

TEST_F(FlowWorld, ThroughTheLoaderTheNumberFollowsTheSavedCount) {
  MakeManager({"A", "B", "C"});
  SceneCustomManager::InitializeByLastLevelLoader();
  StoreCompleted(4);
  Open("B");  // the scene plays no part in the number
  EXPECT_EQ(SceneCustomManager::GetNumberOfCurrentLevelOnStart(), 5);
  // A win advances the count; the number follows at once.
  TempSaveLoad::LastComplitedLevel(5);
  EXPECT_EQ(SceneCustomManager::GetNumberOfCurrentLevelOnStart(), 6);
  // Through the loader the next level is the current number, because the win has already moved the
  // count. Here that is 6, and (6 - 1) % 3 = 2 is C.
  SceneCustomManager::LoadNextLevel();
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"C"}) << "level 6 of three scenes is the third";
}

struct DirectCase {
  std::string opened;
  int number;
  std::string next;
};

class OpenedDirectly : public FlowWorld, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(OpenedDirectly, TheNumberIsTheScenesPlaceAndTheNextIsTheSceneAfterIt) {
  MakeManager({"A", "B", "C"});
  // Through the loader ten wins would be reported as level 11, which none of the cases expects.
  StoreCompleted(10);  // not used without the loader
  Open(GetParam().opened);
  EXPECT_EQ(SceneCustomManager::GetNumberOfCurrentLevelOnStart(), GetParam().number);
  // Without the loader no count moves the number on, so the next level is the place plus one. From
  // C that is 4, which wraps to A.
  SceneCustomManager::LoadNextLevel();
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{GetParam().next});
}

// A scene outside the list reads as level 1, so the one after it is B and not the first of the
// list.
INSTANTIATE_TEST_SUITE_P(Cases, OpenedDirectly,
                         ::testing::Values(DirectCase{"A", 1, "B"}, DirectCase{"B", 2, "C"}, DirectCase{"C", 3, "A"},
                                           // not in the list: counts as level 1
                                           DirectCase{"Extra", 1, "B"}));

TEST_F(FlowWorld, RestartLoadsTheActiveSceneAfreshAfterTheWaitAndKeepsTheNumber) {
  MakeManager({"A", "B", "C"});
  SceneCustomManager::InitializeByLastLevelLoader();
  StoreCompleted(1);
  Open("B");
  // The new scene has an object of the same name, so finding "Level B" proves nothing about a
  // reload. The handle stays with the old object and turns false when that is destroyed.
  Handle<GameObject> before = world.Find("Level B");
  ASSERT_TRUE(before);
  SceneCustomManager::Restart(0.5f);
  // 25 frames of 1/60 s are about 0.42 s, short of the 0.5 s wait; the 12 frames further down
  // bring it to 37, about 0.62 s.
  for (int i = 0; i < 25; ++i) world.Frame(kFrame);
  EXPECT_TRUE(before) << "not before the wait is over";
  for (int i = 0; i < 12; ++i) world.Frame(kFrame);
  EXPECT_FALSE(before) << "the scene was replaced";
  EXPECT_EQ(Loaded(), std::vector<std::string>{"B"});
  EXPECT_NE(world.Find("Level B"), nullptr);
  // One win is stored and a restart does not change that, so the number is still 2.
  EXPECT_EQ(SceneCustomManager::GetNumberOfCurrentLevelOnStart(), 2);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(FlowWorld, RestartWithNoWaitStillWaitsForTheNextFrame) {
  MakeManager({"A", "B", "C"});
  Open("A");
  Handle<GameObject> before = world.Find("Level A");
  SceneCustomManager::Restart(0.0f);
  // One frame for the wait and one for the load; the test looks only after both.
  world.Frame(kFrame);
  world.Frame(kFrame);
  EXPECT_FALSE(before);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"A"});
}

// Asking for the number without a manager is allowed and gives 1 in silence, while asking for a
// load is an error.
TEST_F(FlowWorld, WithoutAManagerTheNumberIsOneAndLoadsLogTheMissingManager) {
  EXPECT_EQ(SceneCustomManager::GetNumberOfCurrentLevelOnStart(), 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << "a scene played on its own reads as level 1";
  SceneCustomManager::LoadNextLevel();
  SceneCustomManager::Restart(0);
  // Two frames give the delayed restart time to act as well, so the empty list means that neither
  // call loaded a scene.
  world.Frame(kFrame);
  world.Frame(kFrame);
  EXPECT_TRUE(Loaded().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Instance of SceneCustomManager Singleton hasn't been found"));
}

}  // namespace
}  // namespace flow_test
