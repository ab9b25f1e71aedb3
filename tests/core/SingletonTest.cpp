// Scene singletons: lazy lookup, duplicates, survival across loads, the missing-instance error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "core/MonoSingletons.h"
#include "engine/Log.h"
#include "engine/SceneFile.h"
#include "engine/World.h"

// Global-namespace managers, so their names read as a scene author sees them.
class TestManager : public BehaviourSingleton<TestManager> {
 public:
  // Hands the builder on to ReflectSingleton, through which a scene file can set singletonType on
  // this type.
  static void Reflect(TypeBuilder<TestManager>& t) { ReflectSingleton(t); }
  // Counts runs of this class's Awake. It goes up after the base call returns, even if the base
  // has just found this instance to be a duplicate.
  int ownAwakes = 0;
  // Stays 0 for a duplicate, which loses before it would be enabled.
  int enables = 0;

 protected:
  void Awake() override {
    // The override replaces the base's Awake, so it must call it: the base records the instance or
    // rejects a duplicate.
    BehaviourSingleton::Awake();
    ++ownAwakes;
  }
  void OnEnable() override { ++enables; }
};

// A type of its own, so its recorded instance is separate from TestManager's.
class TestKeeper : public BehaviourSingleton<TestKeeper> {};

namespace holeway_ns {
// Shows that the error text uses the class name without its namespace.
class NamespacedManager : public BehaviourSingleton<NamespacedManager> {};
}  // namespace holeway_ns

// The other singleton kind, which keeps duplicates alive and does not search the scene.
class TestMono : public MonoSingletons<TestMono> {};

namespace {
const std::string kMissingManager =
    "Instance of TestManager Singleton hasn't been found. Make sure that there's one object of TestManager on "
    "the scene before trying to access it";

// Reads the manager from its own Awake, as other managers do.
class ManagerReader : public Component {
 public:
  TestManager* seen = nullptr;  // not owned
  void Awake() override { seen = TestManager::Instance(); }
};

// An unrelated component, used to see what is left on an object after its singleton component has
// gone.
class Marker : public Component {};

// Gives each test a fresh World with one scene and a log capture, so no instance or log line
// carries over from another test. AddOn builds the usual case; tests that depend on the order of
// waking build their own detached trees.
class SingletonTest : public ::testing::Test {
 public:
  SingletonTest() : level(&world.CreateScene("Level", 1)) {}

  // Sets the type while the object is still detached, because AddRoot runs Awake and Awake acts on
  // singletonType. For a duplicate the returned pointer is to a component already marked for
  // destruction, so use it only before the next frame.
  template <class T>
  T* AddOn(const std::string& name, typename T::SingletonType type) {
    auto detached = GameObject::CreateDetached(name);
    T* t = detached->AddComponent<T>();
    t->singletonType = type;
    level->AddRoot(std::move(detached));
    return t;
  }

  // Must stay declared before `level`, whose initialiser creates the scene in it.
  World world;
  Scene* level;
  LogCapture log;
};

// A parent wakes before its child, so the reader asks while the manager has not yet recorded
// itself. The search records it early, and the manager's later Awake must recognise itself there
// and not take itself for a duplicate.
TEST_F(SingletonTest, ReadBeforeItsOwnAwakeFindsTheComponentBySearch) {
  auto root = GameObject::CreateDetached("Root");
  auto* reader = root->AddComponent<ManagerReader>();
  auto child = GameObject::CreateDetached("Managers");
  auto* manager = child->AddComponent<TestManager>();
  root->AddChild(std::move(child));
  level->AddRoot(std::move(root));  // the reader's Awake runs before the manager's

  EXPECT_EQ(reader->seen, manager);
  EXPECT_TRUE(manager->IsAlive()) << "the manager's own Awake must see itself recorded";
  EXPECT_EQ(manager->ownAwakes, 1);
  EXPECT_EQ(TestManager::Instance(), manager);
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SingletonTest, SecondUsualInstanceLosesOnlyItsSingletonComponent) {
  auto* first = AddOn<TestManager>("First", TestManager::SingletonType::Usual);
  auto detached = GameObject::CreateDetached("Second");
  auto* marker = detached->AddComponent<Marker>();
  auto* second = detached->AddComponent<TestManager>();
  // A handle, not a raw pointer, so the check after the frame can tell whether the object itself
  // was destroyed.
  Handle<GameObject> secondObject = level->AddRoot(std::move(detached));

  EXPECT_FALSE(second->IsAlive()) << "a duplicate is gone from the moment it loses";
  EXPECT_EQ(second->enables, 0) << "a duplicate must not come to life";
  EXPECT_EQ(TestManager::Instance(), first);
  // The duplicate already counts as dead, but it is only taken off its object when the frame
  // completes the destruction.
  world.Frame(1 / 60.f);
  ASSERT_TRUE(secondObject);
  EXPECT_EQ(secondObject->GetComponent<TestManager>(), nullptr);
  EXPECT_EQ(secondObject->GetComponent<Marker>(), marker);
  EXPECT_TRUE(first->IsAlive());
  EXPECT_EQ(TestManager::Instance(), first);
}

TEST_F(SingletonTest, DontDestroyOnLoadInstanceBecomesARootThatSurvivesLoadsAndADuplicateObjectDies) {
  // Built as a scene load builds it: a detached tree that comes to life as a whole.
  auto parent = GameObject::CreateDetached("Boot");
  parent->AddComponent<Marker>();
  auto detached = GameObject::CreateDetached("Keeper");
  auto* keeper = detached->AddComponent<TestKeeper>();
  keeper->singletonType = TestKeeper::SingletonType::DontDestroyOnLoad;
  // The raw pointer stays good because the object is moved to another scene during AddRoot, not
  // copied or destroyed.
  GameObject* keeperObject = parent->AddChild(std::move(detached));
  GameObject* boot = level->AddRoot(std::move(parent));

  EXPECT_EQ(keeperObject->parent(), nullptr) << "a surviving instance is made a root";
  EXPECT_EQ(keeperObject->scene(), &world.dontDestroyOnLoadScene());
  EXPECT_TRUE(boot->children().empty());
  EXPECT_EQ(boot->scene(), level);

  Handle<GameObject> duplicate = AddOn<TestKeeper>("Keeper2", TestKeeper::SingletonType::DontDestroyOnLoad)->gameObject();
  // Marked for destruction but not yet gone: a handle is empty only after the frame, while IsAlive
  // is false at once.
  EXPECT_FALSE(duplicate.IsAlive());
  world.Frame(1 / 60.f);
  EXPECT_FALSE(duplicate) << "the whole duplicate object is destroyed";

  // If the unload destroyed the keeper, the handle would be empty and the test would stop here
  // instead of reading a dangling pointer.
  Handle<TestKeeper> kept = keeper;
  world.UnloadScene(level);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(TestKeeper::IsInitiated());
  EXPECT_EQ(TestKeeper::Instance(), keeper);
}

TEST_F(SingletonTest, UsualInstanceDiesWithItsSceneAndTheNextReadSearchesAgain) {
  AddOn<TestManager>("Managers", TestManager::SingletonType::Usual);
  ASSERT_TRUE(TestManager::IsInitiated());
  // Unloading destroys the recorded instance with its scene, and the record must not keep pointing
  // at it.
  world.UnloadScene(level);
  EXPECT_FALSE(TestManager::IsInitiated());

  // The next level: a reader wakes before the new manager and finds it by search.
  Scene& next = world.CreateScene("Level2", 2);
  world.SetActiveScene(&next);
  auto root = GameObject::CreateDetached("Root");
  auto* reader = root->AddComponent<ManagerReader>();
  auto child = GameObject::CreateDetached("Managers");
  auto* manager = child->AddComponent<TestManager>();
  root->AddChild(std::move(child));
  next.AddRoot(std::move(root));
  EXPECT_EQ(reader->seen, manager);
  EXPECT_TRUE(TestManager::IsInitiated());
  // Neither the IsInitiated checks nor the successful search may have logged the missing-instance
  // error.
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SingletonTest, InstanceWithADestroyPendingCountsAsAbsent) {
  // A reload in the same frame: the old instance goes at the frame's end, the new one must win.
  struct Case {
    const char* name;
    std::function<void(TestManager&)> destroy;
  };
  const std::vector<Case> cases = {
      {"component", [](TestManager& m) { Destroy(&m); }},
      {"object", [](TestManager& m) { Destroy(m.gameObject()); }},
      {"parent", [](TestManager& m) { Destroy(m.transform().parent()->gameObject()); }},
  };
  // All cases run in the same World, so each has to remove its objects at the end or the next one
  // would start with an instance present.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<GameObject> parent = GameObject::Create("Parent");
    auto detached = GameObject::CreateDetached("Old");
    auto* old = detached->AddComponent<TestManager>();
    // The parent is already live, so adding the child wakes the manager and records it.
    parent->AddChild(std::move(detached));
    ASSERT_EQ(TestManager::Instance(), old);

    c.destroy(*old);
    // Read before a frame has run: the record must be ignored as soon as destruction is pending,
    // whether on the component, its object or a parent.
    EXPECT_FALSE(TestManager::IsInitiated());
    auto* replacement = AddOn<TestManager>("New", TestManager::SingletonType::Usual);
    EXPECT_TRUE(IsLiveInstance(replacement)) << "the replacement is not a duplicate of a dying instance";
    EXPECT_EQ(TestManager::Instance(), replacement);
    // Completes the old instance's destruction, which must not clear the record now held by the
    // replacement.
    world.Frame(1 / 60.f);
    EXPECT_EQ(TestManager::Instance(), replacement);
    world.DestroyImmediate(replacement->gameObject());
    // In the parent case the frame has already destroyed it and the handle is empty; in the other
    // two cases it is still there.
    if (parent) world.DestroyImmediate(parent.Get());
  }
  EXPECT_EQ(log.Lines().size(), 0u);
}

// A failed read is not remembered: two reads give two errors, while IsInitiated asks without
// logging.
TEST_F(SingletonTest, MissingInstanceLogsTheErrorOncePerReadAndIsInitiatedStaysQuiet) {
  EXPECT_FALSE(TestManager::IsInitiated());
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, kMissingManager), 2);
  // Checked before the next read, which adds a third line.
  EXPECT_EQ(log.Lines().size(), 2u);

  EXPECT_EQ(holeway_ns::NamespacedManager::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "Instance of NamespacedManager Singleton hasn't been found. Make sure that there's one object "
                      "of NamespacedManager on the scene before trying to access it"),
            1);
}

// An object that is inactive when it joins the scene does not run Awake, so nothing is recorded,
// and the search passes over it as well.
TEST_F(SingletonTest, InactiveInstanceIsNotFoundBySearch) {
  auto detached = GameObject::CreateDetached("Hidden");
  detached->SetActive(false);
  detached->AddComponent<TestManager>();
  level->AddRoot(std::move(detached));
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, kMissingManager), 1);
}

TEST_F(SingletonTest, SceneFilesSetTheSingletonTypeOfEachDerivedType) {
  // The reader makes components from their type names, so the name must be registered before the
  // text is read.
  ComponentRegistry::Instance().Register<TestManager>("TestManager");
  SceneReadResult read = SceneReader::ReadText(
      R"({"objects": [{"name": "Managers", "components": [{"type": "TestManager", "fields": {"singletonType": 1}}]}]})",
      "boot.json");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.roots.size(), 1u);
  auto* manager = read.roots[0]->GetComponent<TestManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->singletonType, TestManager::SingletonType::DontDestroyOnLoad);
  // The tree from the reader is detached, so the type read from the file is in place before this
  // call runs Awake, which moves the object to the surviving scene.
  level->AddRoot(std::move(read.roots[0]));
  EXPECT_EQ(manager->gameObject()->scene(), &world.dontDestroyOnLoadScene());

  SceneReadResult bad = SceneReader::ReadText(
      R"({"objects": [{"name": "M", "components": [{"type": "TestManager", "fields": {"singletonType": "Forever"}}]}]})",
      "bad.json");
  EXPECT_FALSE(bad.ok());
  // The error has to name the field, so that an author can find the bad value in the file.
  EXPECT_NE(bad.error.find("singletonType"), std::string::npos) << bad.error;
}

TEST_F(SingletonTest, MonoSingletonRecordsTheFirstKeepsDuplicatesAndNeverSearches) {
  EXPECT_EQ(TestMono::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Info, "TestMono MonoSingletons is null"), 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

  // These objects are live when the component is added, so each Awake runs inside AddComponent and
  // the order of these two lines decides which one is recorded.
  auto* first = GameObject::Create("A")->AddComponent<TestMono>();
  auto* second = GameObject::Create("B")->AddComponent<TestMono>();
  EXPECT_TRUE(second->IsAlive()) << "a duplicate stays alive";
  EXPECT_EQ(TestMono::Instance(), first);

  // Drops the line from the first empty read, so the count of 1 below belongs to the last read
  // alone.
  log.Clear();
  // Destroys without waiting for a frame, so the record must be empty on the very next line.
  world.DestroyImmediate(first->gameObject());
  EXPECT_EQ(TestMono::Instance(), nullptr) << "no search for the remaining one";
  EXPECT_EQ(log.Count(LogLevel::Info, "TestMono MonoSingletons is null"), 1);
}
}  // namespace
