// The game's way in: the first scene's loader lands on the saved level, a level asked for on the
// command line opens directly, and a project without a first scene numbers its levels the same.
#include <fstream>

#include "FlowTestKit.h"
#include "game/LastLevelLoader.h"

namespace flow_test {
namespace {

// Plays whole sessions on a small project and checks which level scene opens, under which number,
// and what is logged. The saved count or a rewritten project has to be in place before Start,
// because the session takes its project and progress from disk. Start only brings up the first
// scene; the loader opens the level during the frames that follow, so results are read after
// Frames. That is also why a project with nothing to play still starts, and shows its failure
// later through loadFailed and a single error line.
class FirstScene : public FlowSession {
 protected:
  // A copy of the flow project in the scratch folder whose project file and first scene are
  // given here.
  std::string Project(const std::string& scenes, const std::string& start) {
    std::string dir = dataDir + "/project";
    // Works on a copy inside the test's scratch folder, so the shared project stays untouched and
    // the copy is removed with the folder at tear-down.
    std::filesystem::copy(kProject, dir, std::filesystem::copy_options::recursive);
    // `scenes` is pasted in as JSON text and must be a complete array. Each temporary stream
    // closes at the end of its statement, so the files are complete before a session reads them.
    std::ofstream(dir + "/project.json") << R"({"layers": ["Default"], "scenes": )" << scenes << "}";
    std::ofstream(dir + "/scenes/start.json") << start;
    return dir;
  }
  bool Has(const std::string& object) const { return session.world().Find(object) != nullptr; }
};

// The level number is the count plus one and keeps growing, while the scene wraps around the three
// levels. A count of 5 gives level 6 and index 5 % 3 = 2, scene C; a count of 6 gives level 7 and
// index 0, scene A again.
struct SavedCase {
  int completed;
  int level;
  std::string scene;
};

class LandsOnTheSavedLevel : public FirstScene, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(LandsOnTheSavedLevel, TheCountPlusOneMappedOntoTheList) {
  StoreCompleted(GetParam().completed);
  ASSERT_TRUE(Start(kProject));
  Frames(2);
  EXPECT_EQ(session.sceneName(), GetParam().scene);
  EXPECT_EQ(session.levelNumber(), GetParam().level);
  EXPECT_TRUE(Has("Level " + GetParam().scene));
  // Tells this way in from a level opened directly, which leaves the flag false.
  EXPECT_TRUE(SceneCustomManager::IsInitiatedByLastLevelLoader());
  EXPECT_EQ(SceneCustomManager::GetNumberOfCurrentLevelOnStart(), GetParam().level);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LandsOnTheSavedLevel,
                         ::testing::Values(SavedCase{0, 1, "A"}, SavedCase{1, 2, "B"}, SavedCase{5, 6, "C"},
                                           SavedCase{6, 7, "A"}));

TEST_F(FirstScene, LeavesOnlyTheManagerBehindAndTheLevelStartsOnTheFrameADirectOpenWould) {
  ASSERT_TRUE(Start(kProject));
  EXPECT_TRUE(Has("LastLevelLoader")) << "the first scene is up before the first frame";
  EXPECT_FALSE(Has("Level A"));
  Frames(1);
  EXPECT_TRUE(Has("Level A")) << "alive after one frame, like a level opened directly";
  EXPECT_FALSE(Has("LastLevelLoader"));
  ASSERT_TRUE(SceneCustomManager::IsInitiated());
  // The manager was made by the first scene but has to sit in the scene that survives loads, or it
  // would go away together with the loader.
  EXPECT_EQ(SceneCustomManager::Instance()->gameObject()->scene(), &session.world().dontDestroyOnLoadScene());
  // The surviving scene is not part of this count, so 1 means the first scene was really replaced
  // and not kept beside the level.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// An asked number past the end wraps in both scene and number: 5 on three levels gives index (5 -
// 1) % 3 = 1, so scene B as level 2. The saved count behaves differently, as there the number
// keeps growing.
struct AskedCase {
  int asked;
  int level;
  std::string scene;
};

class ALevelAskedFor : public FirstScene, public ::testing::WithParamInterface<AskedCase> {};

// Opened directly, not through the saved count: the number is the scene's place in the list.
TEST_P(ALevelAskedFor, OpensDirectlyWhateverTheSavedCount) {
  StoreCompleted(1);
  ASSERT_TRUE(Start(kProject, GetParam().asked));
  Frames(2);
  EXPECT_EQ(session.sceneName(), GetParam().scene);
  EXPECT_EQ(session.levelNumber(), GetParam().level);
  // Needed for the asked 5 above all: the stored count of 1 would also lead to scene B as level 2,
  // and only this flag tells the two ways apart.
  EXPECT_FALSE(SceneCustomManager::IsInitiatedByLastLevelLoader());
}

INSTANTIATE_TEST_SUITE_P(Cases, ALevelAskedFor,
                         ::testing::Values(AskedCase{1, 1, "A"}, AskedCase{3, 3, "C"}, AskedCase{5, 2, "B"}));

TEST_F(FirstScene, TheAskedLevelIsForOneSessionOnly) {
  { Session earlier;
    SessionSetup setup;
    setup.assetsDir = kProject;
    // The earlier session ends with its block but shares this test's data folder. Had the asked
    // level been stored or left in static state, the next session would not open A.
    setup.level = 3;
    std::string error;
    bool badValue;
    ASSERT_TRUE(earlier.Start(setup, error, badValue)) << error;
  }
  ASSERT_TRUE(Start(kProject));
  Frames(1);
  EXPECT_EQ(session.sceneName(), "A");
}

TEST_F(FirstScene, TheGamesOwnFirstSceneOpensLevelOneThenFollowsTheCount) {
  // Runs on the game's real assets with fresh progress, so renaming or reordering the first level
  // there has to be followed here.
  ASSERT_TRUE(Start(kGameAssets));
  Frames(1);
  EXPECT_EQ(session.sceneName(), "Level1");
  EXPECT_EQ(session.levelNumber(), 1);
}

TEST_F(FirstScene, AFirstSceneWithAnEmptyListEndsTheSessionWithOneLine) {
  std::string project = Project(R"([{"name": "Start", "file": "scenes/start.json"}, {"name": "A", "file": "levels/a.json"}])",
                                R"({"objects": [{"name": "M", "components": [{"type": "SceneCustomManager", "fields":
                                   {"singletonType": 1, "sceneNames": []}}]},
                                   {"name": "L", "components": [{"type": "LastLevelLoader"}]}]})");
  // Starting succeeds although the list is empty. The list is first needed when the loader asks
  // for a level, in the frame below.
  ASSERT_TRUE(Start(project));
  Frames(1);
  EXPECT_TRUE(session.loadFailed());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/start.json: SceneCustomManager.sceneNames is empty: level 1 has no scene"));
}

TEST_F(FirstScene, AListedNameMissingFromTheBuildListEndsTheSessionWithOneLine) {
  std::string project = Project(R"([{"name": "Start", "file": "scenes/start.json"}, {"name": "A", "file": "levels/a.json"}])",
                                R"({"objects": [{"name": "M", "components": [{"type": "SceneCustomManager", "fields":
                                   {"singletonType": 1, "sceneNames": ["levels/b.json"]}}]},
                                   {"name": "L", "components": [{"type": "LastLevelLoader"}]}]})");
  ASSERT_TRUE(Start(project));
  Frames(1);
  EXPECT_TRUE(session.loadFailed());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene \"levels/b.json\" in the build list"));
  // The manager's list names a file path, not a scene of the project file. It must not be opened
  // straight from disk just because it looks like a path.
  EXPECT_FALSE(Has("Level B"));
}

struct NothingToPlayCase {
  const char* what;
  std::string start;  // the first scene
  std::string levelA;  // "" keeps the project's
  std::string line;    // the one error line, after the project folder
};
// GoogleTest finds this function by the type of its argument and uses it to print a parameter, so
// a failure shows the short description.
void PrintTo(const NothingToPlayCase& c, std::ostream* os) { *os << c.what; }

// Three objects joined by commas without surrounding brackets, so the text only fits inside an
// "objects" array. Three of them show whether a message or a load is repeated per loader.
const std::string kLoaders = R"({"name": "L1", "components": [{"type": "LastLevelLoader"}]},
    {"name": "L2", "components": [{"type": "LastLevelLoader"}]}, {"name": "L3", "components": [{"type": "LastLevelLoader"}]})";
// `names` is JSON text for an array, such as ["A"] or [], and is inserted as it stands. The tail
// closes the fields, the component, the component list and the object, in that order.
std::string Manager(const std::string& names) {
  return R"({"name": "M", "components": [{"type": "SceneCustomManager", "fields": {"singletonType": 1, "sceneNames": )" +
         names + "}}]}";
}

class NothingToPlay : public FirstScene, public ::testing::WithParamInterface<NothingToPlayCase> {};

// Each of these played its whole time limit of nothing before, some with a line per loader.
TEST_P(NothingToPlay, EndsTheSessionWithOneLine) {
  const NothingToPlayCase& c = GetParam();
  std::string project = Project(R"([{"name": "Start", "file": "scenes/start.json"}, {"name": "A", "file": "levels/a.json"}])",
                                c.start);
  // Has to come after Project, which creates the folder and copies the original level file that
  // this replaces.
  if (!c.levelA.empty()) std::ofstream(project + "/levels/a.json") << c.levelA;
  ASSERT_TRUE(Start(project));
  // The second frame gives a repeated message the chance to appear, which the count of one below
  // would catch.
  Frames(2);
  EXPECT_TRUE(session.loadFailed());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << "the line names what is missing";
}

// The cases fail at different stages: no loader in the first scene, a loader without a manager, a
// manager with an empty list, and a level that opens but holds no objects. Test names are built
// from the index because GoogleTest does not accept the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingToPlay,
    ::testing::Values(
        NothingToPlayCase{"an empty first scene", "{}", "", "scenes/start.json: the first scene has no LastLevelLoader, so no level would open"},
        NothingToPlayCase{"a first scene without a loader", "{\"objects\": [" + Manager(R"(["A"])") + "]}", "",
                          "scenes/start.json: the first scene has no LastLevelLoader, so no level would open"},
        NothingToPlayCase{"loaders and no list", "{\"objects\": [" + kLoaders + "]}", "",
                          "LastLevelLoader on \"L1\": no SceneCustomManager (the list of level scenes) is in play, so no level can open"},
        NothingToPlayCase{"loaders and an empty list", "{\"objects\": [" + Manager("[]") + ", " + kLoaders + "]}", "",
                          "scenes/start.json: SceneCustomManager.sceneNames is empty: level 1 has no scene"},
        NothingToPlayCase{"a level with no objects", "{\"objects\": [" + Manager(R"(["A"])") + ", " + kLoaders + "]}",
                          R"({"objects": []})", "levels/a.json: the scene has no objects, so there is nothing to play"},
        NothingToPlayCase{"a level file with nothing in it", "{\"objects\": [" + Manager(R"(["A"])") + ", " + kLoaders + "]}",
                          "{}", "levels/a.json: the scene has no objects, so there is nothing to play"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(FirstScene, OfSeveralLoadersOnlyOneAsksForTheLevel) {
  std::string project = Project(R"([{"name": "Start", "file": "scenes/start.json"}, {"name": "A", "file": "levels/a.json"}])",
                                "{\"objects\": [" + Manager(R"(["A"])") + ", " + kLoaders + "]}");
  int loads = 0;
  ASSERT_TRUE(Start(project));
  // Connecting after Start is early enough, because the level only loads during the first frame.
  // The name filter keeps other scenes out of the count.
  Connection counting =
      SceneManager::sceneLoaded().Connect([&](Scene& scene, LoadSceneMode) { loads += scene.name() == "A"; });
  Frames(2);
  // The handler refers to the local `loads`, while the session lives on in the fixture, so the
  // connection is ended before the variable goes away.
  counting.Disconnect();
  EXPECT_EQ(session.sceneName(), "A");
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(session.loadFailed());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A scene file given to play instead of a level says so too.
TEST_F(FirstScene, AnEmptySceneFileGivenToPlayEndsTheSessionWithOneLine) {
  std::string file = dataDir + "/empty.json";
  std::ofstream(file) << R"({"objects": []})";
  SessionSetup setup;
  setup.assetsDir = kProject;
  // The file lies outside the project folder and is in no build list, so the expected message
  // carries its full path.
  setup.scenePath = file;
  std::string error;
  bool badValue = false;
  ASSERT_TRUE(session.Start(setup, error, badValue)) << error;
  Frames(1);
  EXPECT_TRUE(session.loadFailed());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": the scene has no objects, so there is nothing to play"));
}

// Test projects list only levels: the session stands in for the first scene.
TEST_F(FirstScene, WithoutAFirstSceneTheSavedLevelOpensDirectlyAndIsNumberedTheSame) {
  // The list begins with a level, and the start.json that Project writes is not listed, so no
  // loader ever runs here.
  std::string project = Project(R"([{"name": "A", "file": "levels/a.json"}, {"name": "B", "file": "levels/b.json"},
                                    {"name": "C", "file": "levels/c.json"}])",
                                "{}");
  StoreCompleted(4);
  ASSERT_TRUE(Start(project));
  Frames(1);
  // A count of 4 makes level 5, and index 4 % 3 = 1 is scene B, the same mapping the loader gives.
  EXPECT_EQ(session.sceneName(), "B");
  EXPECT_EQ(session.levelNumber(), 5);
  // True although there was no loader: the session has to set the manager up as the loader would,
  // or the number would become the scene's place in the list, 2 instead of 5.
  EXPECT_TRUE(SceneCustomManager::IsInitiatedByLastLevelLoader());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
}  // namespace flow_test
