// Lookup across loaded scenes, surviving scene unloads, and what an unload runs.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "Recorder.h"

namespace {

class Manager : public Component {};
// Deriving from Manager lets one object serve two checks: a lookup of the base type must find it,
// and a lookup of Special must skip a plain Manager.
class Special : public Manager {};

TEST(Scenes, FindObjectOfTypeSeesActiveObjectsUnlessAskedForInactiveOnes) {
  World world;
  GameObject* hiddenParent = GameObject::Create("hiddenParent");
  Special* underHidden = hiddenParent->AddChild(GameObject::CreateDetached("child"))->AddComponent<Special>();
  // Only the parent is switched off; the child's own setting is untouched. The child still counts
  // as inactive, and switching the parent back on further down is enough to bring it back.
  hiddenParent->SetActive(false);
  GameObject* off = GameObject::Create("off");
  Manager* inactive = off->AddComponent<Manager>();
  off->SetActive(false);

  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Manager>(true), underHidden);  // roots in order, depth first
  EXPECT_EQ(world.FindObjectsOfType<Manager>(true), (std::vector<Manager*>{underHidden, inactive}));

  Manager* active = GameObject::Create("on")->AddComponent<Manager>();
  EXPECT_EQ(FindObjectOfType<Manager>(), active);
  EXPECT_EQ(FindObjectOfType<Special>(), nullptr);  // a derived type only matches itself
  hiddenParent->SetActive(true);
  EXPECT_EQ(FindObjectOfType<Special>(), underHidden);
  EXPECT_EQ(FindObjectOfType<Manager>(), underHidden);  // a derived type matches its base

  // A requested destroy hides the object from lookups at once.
  Destroy(hiddenParent);
  // No frame has run since Destroy was called, so the object is skipped on the strength of the
  // request alone.
  EXPECT_EQ(FindObjectOfType<Manager>(), active);
  Destroy(active);
  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
}

TEST(Scenes, FindWithTagAndFindSeeActiveObjectsOnly) {
  World world;
  GameObject* a = GameObject::Create("a");
  a->tag = "Player";
  GameObject* b = a->AddChild(GameObject::CreateDetached("b"));
  b->tag = "Player";
  GameObject* c = GameObject::Create("c");
  c->tag = "Player";
  EXPECT_EQ(world.FindWithTag("Player"), a);
  EXPECT_EQ(world.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{a, b, c}));
  // Switching off a also takes its child b out of the results, although b carries the tag and was
  // never switched off itself.
  a->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), c);
  EXPECT_EQ(world.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{c}));
  EXPECT_EQ(world.FindWithTag("Finish"), nullptr);
  EXPECT_EQ(world.Find("b"), nullptr);
  EXPECT_EQ(world.Find("c"), c);
}

TEST(Scenes, UnloadRunsOnDisableAndOnDestroyAndSparesTheSurvivors) {
  Journal j;
  World world;
  Scene& level = world.CreateScene("Level1", 1);
  world.SetActiveScene(&level);
  Recorder* local = MakeRecorder(j, "local");
  MakeRecorder(j, "child", local->gameObject());
  Recorder* survivor = MakeRecorder(j, "survivor");
  MakeRecorder(j, "survivorChild", survivor->gameObject());
  DontDestroyOnLoad(survivor->gameObject());
  // The unload frees local and its object, so the raw pointers may not be used afterwards. The
  // handles can still be asked whether their object exists.
  Handle<GameObject> localHandle(local->gameObject()), survivorHandle(survivor->gameObject());
  world.Frame(1 / 60.f);
  // Drops the lines from creation and the first frame, so the next Take holds only what the unload
  // caused.
  j.Take();

  world.UnloadScene(&level);
  // The unload makes two passes, each parent before child: every OnDisable comes before the first
  // OnDestroy. Neither survivor writes a line, because moving the root to the other scene took its
  // child along.
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"local.OnDisable", "child.OnDisable", "local.OnDestroy",
                                                "child.OnDestroy"}));
  EXPECT_FALSE(localHandle);
  ASSERT_TRUE(survivorHandle);
  EXPECT_EQ(survivorHandle->scene(), &world.dontDestroyOnLoadScene());
  // Level1 was the active scene and no other ordinary scene is loaded, so none takes its place.
  // The next Create therefore has to make a scene, which is checked below.
  EXPECT_EQ(world.activeScene(), nullptr);

  // The survivor keeps running, and objects created now go to a new scene.
  world.Frame(1 / 60.f);
  EXPECT_EQ(j.Count("survivor.Update"), 1);
  EXPECT_EQ(j.Count("survivorChild.Update"), 1);
  GameObject* fresh = GameObject::Create("fresh");
  ASSERT_NE(fresh->scene(), nullptr);
  EXPECT_NE(fresh->scene(), &world.dontDestroyOnLoadScene());
  EXPECT_EQ(FindObjectOfType<Recorder>(), survivor);
}

TEST(Scenes, DontDestroyOnLoadOnAChildWarnsAndLeavesItInPlace) {
  World world;
  LogCapture log;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = parent->AddChild(GameObject::CreateDetached("child"));
  Scene* scene = parent->scene();
  DontDestroyOnLoad(child);
  EXPECT_EQ(log.Count(LogLevel::Warning, "DontDestroyOnLoad only works for root GameObjects: child"), 1);
  EXPECT_EQ(child->parent(), parent);
  Handle<GameObject> h(child);
  world.UnloadScene(scene);
  // The refused call left the child under its parent, so it goes when the parent's scene is
  // unloaded.
  EXPECT_FALSE(h);
}

TEST(Scenes, ObjectsOfTwoLoadedScenesAreFoundInLoadOrderSurvivorsLast) {
  World world;
  Scene& first = world.CreateScene("first");
  Scene& second = world.CreateScene("second");
  // New objects land in the active scene. Filling second before first makes creation order differ
  // from load order: by creation the list would be inSecond, surviving, inFirst.
  world.SetActiveScene(&second);
  Manager* inSecond = GameObject::Create("s")->AddComponent<Manager>();
  GameObject* survivor = GameObject::Create("survivor");
  Manager* surviving = survivor->AddComponent<Manager>();
  DontDestroyOnLoad(survivor);
  world.SetActiveScene(&first);
  Manager* inFirst = GameObject::Create("f")->AddComponent<Manager>();
  EXPECT_EQ(world.FindObjectsOfType<Manager>(), (std::vector<Manager*>{inFirst, inSecond, surviving}));
  world.UnloadScene(&first);
  // The active scene was the one unloaded, and here another is still loaded, so that one becomes
  // active.
  EXPECT_EQ(world.activeScene(), &second);
  EXPECT_EQ(world.FindObjectsOfType<Manager>(), (std::vector<Manager*>{inSecond, surviving}));
}

}  // namespace
