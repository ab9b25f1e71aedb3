// Loading and unloading scenes of the build list: when loads happen, what Single and Additive
// do, what survives, and how bad requests are refused.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/EngineRegistration.h"
#include "engine/SceneManager.h"

namespace {

// Asks SceneManager for loads and unloads by name, build index or scene pointer, and checks when
// they take effect and what is left afterwards. A valid request changes nothing until the frame
// ends, so the tests follow one pattern: ask, run world.Frame, then compare LoadedNames and the
// active scene with what is expected. Handles and the spinner counters show which objects lived
// on, and a probe component looks at the state from inside a frame. The last test leaves the test
// project aside and runs the sample scene of the real one for two seconds of frames.
class SceneManagement : public SceneFileTest {};

// Gives the names in the manager's own order, so a single comparison checks the number of scenes,
// their names and their order.
std::vector<std::string> LoadedNames() {
  std::vector<std::string> out;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i)->name());
  return out;
}

TEST_F(SceneManagement, SingleReplacesAndAdditiveAdds) {
  TestProjectWorld world;
  std::vector<std::pair<std::string, LoadSceneMode>> loaded;
  // The lambda writes to a local by reference. That local is declared before the connection and is
  // therefore destroyed after it.
  Connection listener = SceneManager::sceneLoaded().Connect([&](Scene& s, LoadSceneMode m) { loaded.emplace_back(s.name(), m); });
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  // With no scene loaded the active name is empty, so asking for it needs no check beforehand.
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "");

  SceneManager::LoadScene("first");
  world.Frame(1 / 60.f);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "first");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  // A handle is used because it turns false once its object is destroyed, which the test reads
  // after the second Single load. A raw pointer could not be asked that.
  Handle<GameObject> firstSpinner = world.Find("First Spinner");
  ASSERT_TRUE(firstSpinner);

  AsyncOperationPtr op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  world.Frame(1 / 60.f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "first");  // an added scene does not take over
  EXPECT_TRUE(firstSpinner);
  ASSERT_NE(world.Find("Second Spinner"), nullptr);

  int destroyedBefore = DemoSpinner::destroyedCount;
  // A scene of this name is already loaded as an addition. The Single load does not keep it but
  // removes both scenes and builds a new one, hence two destroyed spinners and one left.
  SceneManager::LoadScene("second");
  world.Frame(1 / 60.f);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"second"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
  EXPECT_FALSE(firstSpinner);
  EXPECT_EQ(DemoSpinner::destroyedCount, destroyedBefore + 2);  // both earlier spinners got OnDestroy
  EXPECT_EQ(world.FindObjectsOfType<DemoSpinner>().size(), 1u);

  // One event per load, in order, each with the mode that was asked for.
  EXPECT_EQ(loaded, (std::vector<std::pair<std::string, LoadSceneMode>>{
                        {"first", LoadSceneMode::Single}, {"second", LoadSceneMode::Additive}, {"second", LoadSceneMode::Single}}));
}

// Asks for a load from Update and looks again in LateUpdate of the same frame.
class LoadingProbe : public Component {
 public:
  // The findings live outside the component because the Single load destroys the probe before the
  // test reads them.
  struct Seen {
    AsyncOperationPtr op;
    // Both flags start as true, the wrong answer, so the test fails if LateUpdate never runs.
    bool doneInLateUpdate = true;
    bool newSceneInLateUpdate = true;
  };
  Seen* seen = nullptr;  // owned by the test
  void Update() override {
    // The stored operation also serves as a marker that the load was asked for, so a further
    // Update would not ask again.
    if (!seen->op) seen->op = SceneManager::LoadSceneAsync("first");
  }
  void LateUpdate() override {
    // This relies on Update having run earlier in the same frame and filled in the operation.
    seen->doneInLateUpdate = seen->op->isDone;
    seen->newSceneInLateUpdate = World::Current().Find("First Spinner") != nullptr;
  }
};

TEST_F(SceneManagement, ALoadTakesEffectAtTheEndOfTheFrame) {
  TestProjectWorld world;
  world.CreateScene("start");
  LoadingProbe::Seen seen;
  Handle<LoadingProbe> probe = GameObject::Create("Probe")->AddComponent<LoadingProbe>();
  // Must be set before the first frame, as Update follows the pointer without checking it.
  probe->seen = &seen;

  world.Frame(1 / 60.f);
  ASSERT_TRUE(seen.op);
  EXPECT_FALSE(seen.doneInLateUpdate);
  EXPECT_FALSE(seen.newSceneInLateUpdate);
  EXPECT_TRUE(seen.op->isDone);
  EXPECT_EQ(seen.op->progress, 1.0f);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"first"}));
  EXPECT_FALSE(probe);  // the start scene went with the Single load

  // The new scene's objects woke at the load and start with the next frame.
  auto* spinner = world.FindObjectOfType<DemoSpinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->awakes, 1);
  EXPECT_EQ(spinner->starts, 0);
  world.Frame(1 / 60.f);
  EXPECT_EQ(spinner->starts, 1);
  EXPECT_EQ(spinner->updates, 1);
}

TEST_F(SceneManagement, DontDestroyOnLoadObjectsSurviveASingleLoad) {
  TestProjectWorld world;
  SceneManager::LoadScene("first");
  world.Frame(1 / 60.f);
  GameObject* keeper = GameObject::Create("Keeper");
  auto* keeperSpinner = keeper->AddComponent<DemoSpinner>();
  // The counterpart to the keeper: made in the same scene but not marked, so it has to go with the
  // load.
  GameObject::Create("Left Behind");
  DontDestroyOnLoad(keeper);

  SceneManager::LoadScene("second");
  // The keeper's two updates come from these two frames. The first runs before the load takes
  // effect at its end, the second with the new scene in place.
  world.Frame(1 / 60.f);
  world.Frame(1 / 60.f);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"second"}));  // the surviving scene is not counted
  EXPECT_EQ(world.Find("Keeper"), keeper);
  EXPECT_EQ(world.Find("Left Behind"), nullptr);
  EXPECT_EQ(world.Find("First Spinner"), nullptr);
  EXPECT_EQ(keeperSpinner->updates, 2);  // still running after the load
  EXPECT_EQ(keeper->scene(), &world.dontDestroyOnLoadScene());

  LogCapture log;
  // This request is refused at once: the operation is already marked as failed with no frame run
  // in between.
  EXPECT_TRUE(SceneManager::UnloadSceneAsync(&world.dontDestroyOnLoadScene())->failed);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(SceneManagement, UnloadRemovesOneSceneAtTheEndOfTheFrame) {
  TestProjectWorld world;
  SceneManager::LoadScene("first");
  // Both requests wait for the same frame end and are carried out in the order they were made. The
  // other way round, the Single load would remove the added scene again.
  SceneManager::LoadScene("second", LoadSceneMode::Additive);
  world.Frame(1 / 60.f);
  ASSERT_EQ(LoadedNames(), (std::vector<std::string>{"first", "second"}));
  std::vector<std::string> unloaded;
  Connection listener = SceneManager::sceneUnloaded().Connect([&](const std::string& name) { unloaded.push_back(name); });

  AsyncOperationPtr op = SceneManager::UnloadSceneAsync("first");
  // Asking alone changes nothing yet: the scene is still counted until the frame is over.
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  world.Frame(1 / 60.f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"second"}));
  // The unloaded scene was the active one, so the role has to pass to the scene that remains.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
  EXPECT_EQ(unloaded, (std::vector<std::string>{"first"}));

  // An unload asked for before a Single load of the same frame finds its scene gone, and
  // does not take the new one with it.
  SceneManager::LoadScene("first", LoadSceneMode::Additive);
  world.Frame(1 / 60.f);
  // At this moment the old "first" is still loaded, so the unload below is accepted. At the
  // frame's end the new "first" has replaced it; an unload that looked its name up again then
  // would hit the new scene and leave the list empty.
  SceneManager::LoadScene("first");
  AsyncOperationPtr late = SceneManager::UnloadSceneAsync("first");
  world.Frame(1 / 60.f);
  EXPECT_TRUE(late->isDone);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"first"}));
}

TEST_F(SceneManagement, BadRequestsAreRefusedWithOneLineAndChangeNothing) {
  TestProjectWorld world;
  SceneManager::LoadScene("first");
  world.Frame(1 / 60.f);
  Scene* first = SceneManager::GetActiveScene();

  // Each request is kept as a function so that it is made inside the loop, under that case's own
  // LogCapture, and not while the table is being built.
  struct Case {
    std::function<AsyncOperationPtr()> ask;
    std::string fragment;
  };
  // "broken" is in the build list, so it passes the lookup and fails on reading its file. Build
  // index 2 is likewise valid in a list of three scenes, but no loaded scene has it.
  std::vector<Case> cases = {
      {[] { return SceneManager::LoadSceneAsync("nope"); }, "SceneManager.LoadScene: no scene \"nope\" in the build list"},
      {[] { return SceneManager::LoadSceneAsync(7); }, "build index 7 is outside the build list (3 scenes)"},
      {[] { return SceneManager::LoadSceneAsync(-1, LoadSceneMode::Additive); }, "build index -1 is outside"},
      {[] { return SceneManager::LoadSceneAsync("broken"); },
       "malformed/unknown_field.json: object \"Ground (1)\": component \"DemoValues\": field \"sped\": unknown field"},
      {[] { return SceneManager::UnloadSceneAsync("second"); }, "SceneManager.UnloadSceneAsync: no loaded scene \"second\""},
      {[] { return SceneManager::UnloadSceneAsync(2); }, "no loaded scene has build index 2"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    LogCapture log;
    AsyncOperationPtr op = c.ask();
    world.Frame(1 / 60.f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    // An ASSERT, since the next line reads the first log entry.
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find(c.fragment), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"first"}));
    // Comparing the pointer, not just the name, shows that the scene was kept and not reloaded.
    EXPECT_EQ(SceneManager::GetActiveScene(), first);
  }
}

TEST(SampleScene, LoadsFromTheShippedProjectAndRunsHeadless) {
  // This test has no fixture, so it registers the component types itself, before the project and
  // its scene are loaded.
  RegisterSceneTestTypes();
  RegisterEngineComponents();
  {
    World world;
    ASSERT_TRUE(ProjectFile::Load(SourceDir() + "/assets/project.json"));
    // Set up before the load so that messages from reading the scene count as well as those from
    // the frames.
    LogCapture log;
    SceneManager::LoadScene("sample");
    for (int i = 0; i < 120; ++i) world.Frame(1 / 60.f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "sample");

    GameObject* rig = world.Find("Rig");
    GameObject* arm = world.Find("Arm");
    GameObject* lamp = world.Find("Lamp (1)");
    GameObject* watcher = world.Find("Watcher");
    ASSERT_TRUE(rig && arm && lamp && watcher);
    EXPECT_EQ(arm->parent(), rig);
    // The layer is looked up by name in the loaded project's settings, so the check holds if the
    // project gives "Ground" another number.
    EXPECT_EQ(world.Find("Floor")->layer, ProjectSettings::Current().NameToLayer("Ground"));
    EXPECT_EQ(watcher->tag, "Finish");
    auto* link = watcher->GetComponent<DemoLink>();
    EXPECT_EQ(link->target.Get(), arm);
    EXPECT_EQ(link->spinner.Get(), lamp->GetComponent<DemoSpinner>());
    ASSERT_EQ(link->targets.size(), 2u);
    EXPECT_EQ(link->targets[1].Get(), world.Find("Bulb"));
    EXPECT_EQ(world.Find("Bulb")->parent(), lamp);

    // 119 updates after the load frame at 45 and 90 degrees per second.
    auto* armSpinner = arm->GetComponent<DemoSpinner>();
    EXPECT_EQ(armSpinner->updates, 119);
    // The load frame gives no update, so 120 frames leave 119: 45 * 119 / 60 = 89.25 degrees for
    // the arm and 178.5 for the lamp. The angle is a sum of many float steps, hence the tolerance.
    EXPECT_NEAR(armSpinner->angle, 45.0f * 119 / 60, 1e-3f);
    EXPECT_NEAR(lamp->GetComponent<DemoSpinner>()->angle, 90.0f * 119 / 60, 1e-3f);

    GameObject* spare = Instantiate(link->prefab, Vector3(0, 3, 0), Math::Identity);
    ASSERT_NE(spare, nullptr);
    world.Frame(1 / 60.f);
    // The copy is made between frames, so its first frame brings exactly one update.
    EXPECT_EQ(spare->GetComponent<DemoSpinner>()->updates, 1);
  }
}

}  // namespace
