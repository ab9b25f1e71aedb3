// Reading scene files into objects, prefabs and their copies, copies of live objects, writing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ExpectVector.h"
#include "SceneTestTypes.h"
#include "engine/SceneFile.h"

namespace {

// Reads scene files and prefabs into object trees, copies them and writes them back, then checks
// that the references inside still lead to the right objects. Reading gives roots that belong to
// no scene; handing them to AddRoots is what wakes them, and Load does both steps for the tests
// that need no look in between. Later tests copy prefabs and live objects with Instantiate, or
// send a scene through SceneWriter and read the result again. Copies carry the same names as their
// originals, so Child and RootNamed search below one given object or scene.
class SceneFiles : public SceneFileTest {
 protected:
  // Reads a file of tests/engine/data into a new scene of `world`.
  Scene& Load(World& world, const std::string& relative) {
    // A failed read is recorded and the helper carries on, because gtest's ASSERT macros need a
    // function that returns void. The tests that use the loaded objects therefore assert on what
    // they find before following it.
    SceneReadResult r = SceneReader::ReadFile(TestData(relative));
    EXPECT_TRUE(r.ok()) << r.error;
    // The path doubles as the scene's name, so the round-trip test ends up with names such as
    // "copy of scenes/links.json".
    Scene& scene = world.CreateScene(relative);
    scene.AddRoots(std::move(r.roots));
    return scene;
  }
  // A null parent gives null and so does a missing child, which lets a test look up several
  // objects first and assert on them together.
  static GameObject* Child(GameObject* o, const std::string& name) {
    Transform* t = o ? o->transform().Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
};

TEST_F(SceneFiles, ReferencesResolveToTheRightObjectAndComponent) {
  TestProjectWorld world;
  Load(world, "scenes/links.json");
  GameObject* holder = world.Find("Holder");
  GameObject* twoValues = world.Find("Two Values");
  GameObject* pair = world.Find("Pair (1)");
  ASSERT_TRUE(holder && twoValues && pair);
  GameObject* left = Child(pair, "Left");
  GameObject* right = Child(pair, "Right");
  ASSERT_TRUE(left && right);

  auto* link = holder->GetComponent<DemoLink>();
  EXPECT_EQ(link->target.Get(), world.Find("Later"));  // declared after the holder
  // "Two Values" carries two DemoValues, so the type alone does not settle which is meant. Index 1
  // is the one labelled "second"; the pair's link below refers to index 0 of the same object.
  EXPECT_EQ(link->values.Get(), twoValues->GetComponents<DemoValues>()[1]);
  EXPECT_EQ(link->values->label, "second");
  EXPECT_EQ(link->peer.Get(), left->GetComponent<DemoLink>());  // "pair/left": into the instance
  EXPECT_EQ(link->spinner.Get(), world.Find("Nested")->GetComponent<DemoSpinner>());
  ASSERT_EQ(link->targets.size(), 3u);
  EXPECT_EQ(link->targets[0].Get(), twoValues);
  // A null entry keeps its place in the list: the size stays 3 and the pair is still found at
  // index 2.
  EXPECT_EQ(link->targets[1].Get(), nullptr);
  EXPECT_EQ(link->targets[2].Get(), pair);
  ASSERT_TRUE(link->prefab);
  // The field holds the prefab itself, named "Pair", and not the instance in the scene, which is
  // called "Pair (1)".
  EXPECT_EQ(link->prefab->name, "Pair");
  EXPECT_TRUE(link->targetSetAtAwake);  // fields are set before anything wakes

  // Inside the instance, ids are the prefab's own; the overrides reach outside it.
  auto* pairLink = pair->GetComponent<DemoLink>();
  EXPECT_EQ(pairLink->target.Get(), right);
  EXPECT_EQ(pairLink->peer.Get(), left->GetComponent<DemoLink>());
  EXPECT_EQ(left->GetComponent<DemoLink>()->target.Get(), right);
  EXPECT_EQ(pairLink->values.Get(), twoValues->GetComponents<DemoValues>()[0]);
  // The instance overrides this speed. A plain copy of the same prefab has 2, as the test that
  // instantiates it twice shows.
  EXPECT_FLOAT_EQ(right->GetComponent<DemoValues>()->speed, 7.0f);
  ExpectNear(pair->transform().position(), Vector3(5, 0, 0));
}

TEST_F(SceneFiles, FieldsAndObjectSettingsOfEveryKindAreRead) {
  TestProjectWorld world;
  Load(world, "scenes/values.json");
  GameObject* o = nullptr;
  // The object is inactive, and going through the roots by hand finds it by name whatever its
  // active state.
  for (auto& s : world.scenes())
    for (auto& r : s->roots())
      if (r->name == "Values") o = r.get();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag, "Respawn");
  EXPECT_EQ(o->layer, 9);
  EXPECT_FALSE(o->activeSelf());
  ExpectNear(o->transform().localPosition(), Vector3(1, 2, 3));
  // Forward without a turn is +z, so a result of +x shows that the rotation was applied and in
  // which direction.
  ExpectNear(o->transform().forward(), Vector3(1, 0, 0));  // 90 degrees about y
  ExpectNear(o->transform().localScale(), Vector3(2, 2, 2));
  GameObject* child = Child(o, "Child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->layer, 4);
  // The parent's turn about y leaves an offset along y alone and its scale of 2 doubles it, so a
  // local offset of (0, 1, 0) ends up 2 above the parent.
  ExpectNear(child->transform().position(), Vector3(1, 2, 3) + Vector3(0, 2, 0));

  auto* v = o->GetComponent<DemoValues>();
  EXPECT_FALSE(v->enabled());
  EXPECT_FLOAT_EQ(v->speed, 2.5f);
  EXPECT_EQ(v->count, -4);
  EXPECT_TRUE(v->flag);
  EXPECT_EQ(v->label, "hello");
  ExpectNear(v->offset, Vector3(1, -2, 0.5f));
  EXPECT_FLOAT_EQ(v->tint.z, 0.75f);
  ExpectNear(v->turn * Vector3(1, 0, 0), Vector3(0, 1, 0));  // 90 degrees about z
  EXPECT_FLOAT_EQ(v->curve.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(v->weights, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(v->mode, DemoMode::Wild);

  // Every root was in the scene before the first Awake ran.
  EXPECT_TRUE(world.FindObjectOfType<DemoFinder>()->foundAtAwake);
}

TEST_F(SceneFiles, NothingRunsUntilTheRootsJoinAScene) {
  TestProjectWorld world;
  SceneReadResult r = SceneReader::ReadFile(TestData("scenes/first.json"));
  ASSERT_TRUE(r.ok()) << r.error;
  // This pointer is used again after AddRoots has taken the roots. Ownership moves to the scene,
  // but the object itself stays at its address.
  auto* spinner = r.roots[0]->GetComponent<DemoSpinner>();
  // The world runs a full frame while the roots are still held by the read result, so a hook that
  // fired for detached objects would show up in the counters.
  world.Frame(1 / 60.f);
  EXPECT_EQ(spinner->awakes, 0);
  EXPECT_EQ(spinner->updates, 0);
  EXPECT_EQ(world.FindObjectOfType<DemoSpinner>(), nullptr);

  world.CreateScene("first").AddRoots(std::move(r.roots));
  // Awake has run by the time AddRoots returns, before a frame is due. Start and the first Update
  // wait for the next frame.
  EXPECT_EQ(spinner->awakes, 1);
  world.Frame(1 / 60.f);
  EXPECT_EQ(spinner->starts, 1);
  EXPECT_EQ(spinner->updates, 1);
}

TEST_F(SceneFiles, SharedPrefabsNestAndTakeOverrides) {
  TestProjectWorld world;
  Load(world, "scenes/shared_prefabs.json");
  GameObject* crate = world.Find("Crate");
  GameObject* barrel = world.Find("Barrel (1)");
  ASSERT_TRUE(crate && barrel);
  EXPECT_EQ(crate->tag, "Respawn");
  EXPECT_EQ(crate->layer, 8);
  ExpectNear(crate->transform().position(), Vector3(1, 0, 0));
  EXPECT_EQ(crate->GetComponent<DemoValues>()->count, 3);
  // The link must lead to this crate's own lid. The inner crate further down makes the same check
  // against its own lid, so ids resolved across instances would fail one of the two.
  EXPECT_EQ(crate->GetComponent<DemoLink>()->values.Get(), Child(crate, "Lid")->GetComponent<DemoValues>());

  GameObject* inner = Child(barrel, "Inner Crate");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetComponent<DemoValues>()->count, 9);                // the instance's override
  EXPECT_EQ(crate->GetComponent<DemoValues>()->count, 3);                // not shared with the other copy
  EXPECT_EQ(inner->GetComponent<DemoLink>()->values.Get(), Child(inner, "Lid")->GetComponent<DemoValues>());

  auto* pointer = world.Find("Pointer")->GetComponent<DemoLink>();
  EXPECT_EQ(pointer->target.Get(), Child(inner, "Lid"));  // "barrel/inner/lid"
  EXPECT_EQ(pointer->values.Get(), Child(crate, "Lid")->GetComponent<DemoValues>());
  EXPECT_EQ(pointer->prefab, PrefabLibrary::Load("Crate"));  // one cached prefab
  ASSERT_TRUE(crate->GetComponent<DemoLink>()->prefab);
  // The name of a shared prefab is the one it is loaded by, folder included, unlike the bare
  // "Pair" that a scene file defines for itself.
  EXPECT_EQ(crate->GetComponent<DemoLink>()->prefab->name, "props/Barrel");
}

TEST_F(SceneFiles, APrefabInstantiatedTwiceGivesIndependentCopies) {
  TestProjectWorld world;
  Load(world, "scenes/links.json");
  PrefabRef pair = world.Find("Holder")->GetComponent<DemoLink>()->prefab;
  GameObject* parentObject = GameObject::Create("Parent");
  // The parent is moved and turned so that world and local placement give different answers. Read
  // as local, (1, 2, 3) would turn to (3, 2, -1) and land at (13, 2, -1); the copy has to be at
  // (1, 2, 3) in the world.
  parentObject->transform().SetPosition(Vector3(10, 0, 0));
  parentObject->transform().SetRotation(Math::Euler(0, 90, 0));

  GameObject* a = Instantiate(pair);
  GameObject* b = Instantiate(pair, Vector3(1, 2, 3), Math::Identity, &parentObject->transform());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name, "Pair(Clone)");
  EXPECT_TRUE(a->IsLive());
  // A copy made without a parent joins the active scene.
  EXPECT_EQ(a->scene(), world.activeScene());
  EXPECT_EQ(b->parent(), parentObject);
  ExpectNear(b->transform().position(), Vector3(1, 2, 3));
  GameObject* aRight = Child(a, "Right");
  GameObject* bRight = Child(b, "Right");
  ASSERT_TRUE(aRight && bRight && aRight != bRight);
  EXPECT_EQ(a->GetComponent<DemoLink>()->target.Get(), aRight);
  EXPECT_EQ(b->GetComponent<DemoLink>()->target.Get(), bRight);
  EXPECT_FLOAT_EQ(aRight->GetComponent<DemoValues>()->speed, 2.0f);  // the prefab's value, not the instance's override

  // One copy is changed and then destroyed. If the two shared a component, or the second pointed
  // into the first, the checks on the second after the frame would fail.
  aRight->GetComponent<DemoValues>()->speed = 50;
  world.Destroy(a);
  world.Frame(1 / 60.f);
  EXPECT_FLOAT_EQ(bRight->GetComponent<DemoValues>()->speed, 2.0f);
  EXPECT_EQ(b->GetComponent<DemoLink>()->target.Get(), bRight);
  LogCapture log;
  // An empty prefab gives null and a logged error, so a caller has to check the result before
  // using it.
  EXPECT_EQ(Instantiate(PrefabRef()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Instantiate: the prefab to copy is empty"));
}

TEST_F(SceneFiles, APrefabCopyIsPlacedBeforeItWakes) {
  TestProjectWorld world;
  world.CreateScene("level");
  PrefabRef barrel = PrefabLibrary::Load("props/Barrel");
  ASSERT_TRUE(barrel);
  GameObject* parent = GameObject::Create("Pool");
  parent->transform().SetPosition(Vector3(0, 5, 0));
  parent->transform().SetRotation(Math::Euler(0, 90, 0));
  GameObject* copy = Instantiate(barrel, Vector3(2, 0, 0), Math::Identity, &parent->transform());
  ASSERT_NE(copy, nullptr);
  // DemoSpinner notes its position in Awake. Waking the copy before it is placed would record some
  // other position here, even if the final one came out right.
  ExpectNear(copy->GetComponent<DemoSpinner>()->positionAtAwake, Vector3(2, 0, 0));
  // The rotation is in world space too: taken as local, the identity would follow the parent's 90
  // degree turn and forward would be +x.
  ExpectNear(copy->transform().forward(), Vector3(0, 0, 1));
}

TEST_F(SceneFiles, InstantiatingALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
  TestProjectWorld world;
  world.CreateScene("level");
  GameObject* outside = GameObject::Create("Outside");
  auto* outsideValues = outside->AddComponent<DemoValues>();
  GameObject* root = GameObject::Create("Root");
  root->transform().SetPosition(Vector3(1, 2, 3));
  root->tag = "Finish";
  root->layer = 9;
  GameObject* child = GameObject::Create("Child");
  child->transform().SetParent(&root->transform(), false);
  // This puts the child at (1, 2, 3) + (0, 1, 0) = (1, 3, 3) in the world, the position that both
  // copies below are checked against.
  child->transform().SetLocalPosition(Vector3(0, 1, 0));
  child->AddComponent<DemoValues>()->label = "a";
  // A second component of the same type means that a remapped reference must keep its index among
  // the DemoValues and not settle for the first match.
  auto* second = child->AddComponent<DemoValues>();
  second->label = "b";
  second->speed = 4;
  auto* rootLink = root->AddComponent<DemoLink>();
  auto* childLink = child->AddComponent<DemoLink>();
  rootLink->target = child;
  rootLink->values = second;
  rootLink->peer = childLink;
  // One entry of each kind: the copied object itself, an object outside the copy, and null.
  rootLink->targets = {Handle<GameObject>(root), Handle<GameObject>(outside), Handle<GameObject>()};
  rootLink->prefab = PrefabLibrary::Load("Crate");
  childLink->target = outside;
  childLink->values = outsideValues;
  // Whether this reference is an inner one depends on what is copied. Copying the root takes the
  // root link along, so the reference is remapped; copying the child alone leaves it outside.
  childLink->peer = rootLink;
  // A disabled component must come out disabled in the copy, which is checked at the end of this
  // part.
  childLink->SetEnabled(false);

  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Root(Clone)");
  EXPECT_TRUE(copy->IsLive());
  EXPECT_EQ(copy->tag, "Finish");
  EXPECT_EQ(copy->layer, 9);
  ExpectNear(copy->transform().position(), Vector3(1, 2, 3));
  ASSERT_EQ(copy->transform().childCount(), 1);
  GameObject* copyChild = copy->transform().GetChild(0)->gameObject();
  ASSERT_NE(copyChild, child);
  ExpectNear(copyChild->transform().position(), Vector3(1, 3, 3));

  auto* copyLink = copy->GetComponent<DemoLink>();
  auto* copyChildLink = copyChild->GetComponent<DemoLink>();
  EXPECT_EQ(copyLink->target.Get(), copyChild);
  // Index 1 in the copy answers to index 1 in the original; the label and the speed confirm that
  // the values came with it.
  EXPECT_EQ(copyLink->values.Get(), copyChild->GetComponents<DemoValues>()[1]);
  EXPECT_EQ(copyLink->values->label, "b");
  EXPECT_FLOAT_EQ(copyLink->values->speed, 4.0f);
  EXPECT_EQ(copyLink->peer.Get(), copyChildLink);
  ASSERT_EQ(copyLink->targets.size(), 3u);
  EXPECT_EQ(copyLink->targets[0].Get(), copy);
  EXPECT_EQ(copyLink->targets[1].Get(), outside);
  EXPECT_EQ(copyLink->targets[2].Get(), nullptr);
  EXPECT_EQ(copyLink->prefab, rootLink->prefab);
  EXPECT_EQ(copyChildLink->target.Get(), outside);
  EXPECT_EQ(copyChildLink->values.Get(), outsideValues);
  EXPECT_EQ(copyChildLink->peer.Get(), copyLink);
  EXPECT_FALSE(copyChildLink->enabled());
  // The original is untouched.
  EXPECT_EQ(rootLink->target.Get(), child);
  // Remapping has to write to the copy's fields and leave the source alone, or the original would
  // now point into its own clone.
  EXPECT_EQ(childLink->peer.Get(), rootLink);

  // Copying a component copies its object (here a child: the copy is a root) and hands back
  // the matching component; what it referred to outside the copy stays.
  DemoValues* valuesCopy = Instantiate(second);
  ASSERT_NE(valuesCopy, nullptr);
  EXPECT_NE(valuesCopy, second);
  EXPECT_EQ(valuesCopy->label, "b");
  EXPECT_EQ(valuesCopy->gameObject()->parent(), nullptr);
  // The child had a parent and its copy has none, yet the world position is kept. Carrying over
  // the local position alone would give (0, 1, 0).
  ExpectNear(valuesCopy->transform().position(), Vector3(1, 3, 3));
  EXPECT_EQ(valuesCopy->gameObject()->GetComponent<DemoLink>()->peer.Get(), rootLink);
}

// Equal up to float noise (rotations pass through quaternions on the way).
bool JsonNear(const Json& a, const Json& b) {
  // Numbers are compared before types, because 1 and 1.0 are different Json types but count as
  // equal here. The tolerance is absolute, so 0.7071 and 0.7075 pass while 0.70 and 0.71 do not.
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-3;
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!JsonNear(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    // Checking the keys of one side is enough, since the sizes were found equal above. The
    // contains test must come first, as a const Json may not be indexed with a missing key.
    for (auto& [key, value] : a.items())
      if (!b.contains(key) || !JsonNear(value, b[key])) return false;
    return true;
  }
  // What is left here are strings, booleans and nulls, which must match exactly.
  return a == b;
}

// Searches one scene, because the round-trip test keeps originals and copies with the same names
// in one world. The first match wins, and null means there is none.
GameObject* RootNamed(Scene& s, const std::string& name) {
  for (auto& r : s.roots())
    if (r->name == name) return r.get();
  return nullptr;
}

TEST_F(SceneFiles, WriteThenReadKeepsFieldsReferencesAndPrefabs) {
  TestProjectWorld world;
  Scene& links = Load(world, "scenes/links.json");
  Scene& values = Load(world, "scenes/values.json");
  std::vector<Scene*> copies;
  for (Scene* scene : {&links, &values}) {
    SCOPED_TRACE(scene->name());
    Json written = SceneWriter::Write(*scene);
    SceneReadResult again = SceneReader::ReadDocument(written, "written");
    ASSERT_TRUE(again.ok()) << again.error;
    // The writer also takes a plain list of objects, so the roots can be written again while the
    // read result still owns them. That has to happen before they are moved into a scene below.
    std::vector<const GameObject*> roots;
    for (auto& r : again.roots) roots.push_back(r.get());
    Json rewritten = SceneWriter::Write(roots);
    // This compares a second writing with the first. A field that the first writing dropped would
    // be absent from both and go unnoticed, so the checks after the loop look at the values
    // themselves.
    EXPECT_TRUE(JsonNear(rewritten, written)) << rewritten.dump() << "\n" << written.dump();
    copies.push_back(&world.CreateScene("copy of " + scene->name()));
    copies.back()->AddRoots(std::move(again.roots));
  }

  // The copies are stored in loop order: 0 is the links scene and 1 the values scene.
  Scene& linksCopy = *copies[0];
  auto* link = RootNamed(linksCopy, "Holder")->GetComponent<DemoLink>();
  EXPECT_EQ(link->values.Get(), RootNamed(linksCopy, "Two Values")->GetComponents<DemoValues>()[1]);
  EXPECT_EQ(link->peer.Get(), Child(RootNamed(linksCopy, "Pair (1)"), "Left")->GetComponent<DemoLink>());
  EXPECT_EQ(link->targets[2].Get(), RootNamed(linksCopy, "Pair (1)"));
  // The instance's overridden speed of 7 must survive the trip, not fall back to the prefab's 2.
  EXPECT_FLOAT_EQ(Child(RootNamed(linksCopy, "Pair (1)"), "Right")->GetComponent<DemoValues>()->speed, 7.0f);
  ASSERT_TRUE(link->prefab);
  GameObject* fromWritten = Instantiate(link->prefab);  // the written document carried its prefab
  ASSERT_NE(fromWritten, nullptr);
  EXPECT_EQ(fromWritten->GetComponent<DemoLink>()->target.Get(), Child(fromWritten, "Right"));

  GameObject* o = RootNamed(*copies[1], "Values");
  auto* v = o->GetComponent<DemoValues>();
  EXPECT_EQ(v->label, "hello");
  EXPECT_EQ(v->count, -4);
  EXPECT_EQ(v->mode, DemoMode::Wild);
  EXPECT_EQ(v->weights, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_FLOAT_EQ(v->curve.Evaluate(0.5f), 1.0f);
  EXPECT_FALSE(v->enabled());
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->layer, 9);
  EXPECT_EQ(o->tag, "Respawn");
  ExpectNear(o->transform().forward(), Vector3(1, 0, 0));
}

TEST_F(SceneFiles, AReferenceLeavingTheWrittenObjectsIsWrittenAsNullWithAWarning) {
  TestProjectWorld world;
  Load(world, "scenes/first.json");
  LogCapture log;
  // Just one of the scene's two roots is handed over, so the object that its link points to has no
  // place in the document.
  Json doc = SceneWriter::Write(std::vector<const GameObject*>{world.Find("First Link")});
  EXPECT_TRUE(doc["objects"][0]["components"][0]["fields"]["target"].is_null());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"First Link\" refers to \"First Spinner\""));

  std::string path = (std::filesystem::temp_directory_path() / "holeway_written_scene.json").string();
  // Writing the whole scene brings the target along, so the same reference now survives. The roots
  // also come back in order, spinner first and link second.
  ASSERT_TRUE(SceneWriter::WriteFile(*world.activeScene(), path));
  SceneReadResult back = SceneReader::ReadFile(path);
  ASSERT_TRUE(back.ok()) << back.error;
  ASSERT_EQ(back.roots.size(), 2u);
  EXPECT_EQ(back.roots[1]->GetComponent<DemoLink>()->target.Get(), back.roots[0].get());
  std::filesystem::remove(path);
}

TEST(AssetNames, OnlyPlainRelativeNamesPass) {
  for (const char* good : {"Crate", "props/Barrel", "a-b_c/D1"}) EXPECT_TRUE(IsSafeAssetName(good)) << good;
  // A name may hold no dot at all, so "a.b" fails along with "..". Empty names, spaces,
  // backslashes and empty parts between slashes are refused too.
  for (const char* bad : {"", "../x", "/abs", "a//b", "a/", "a.b", "a\\b", "a b", "..", "a/../b"})
    EXPECT_FALSE(IsSafeAssetName(bad)) << bad;
  // A path needs dots for its extension, so they are allowed inside a part, as in "a.b/c.json". A
  // part made up of nothing but dots is still refused.
  for (const char* good : {"scenes/sample.json", "levels/level_01.json", "a.b/c.json"})
    EXPECT_TRUE(IsSafeAssetPath(good)) << good;
  for (const char* bad : {"../x.json", "/etc/x.json", "a/../../x.json", "a/./b.json", "a//b.json", "...", "a b.json"})
    EXPECT_FALSE(IsSafeAssetPath(bad)) << bad;
}

}  // namespace
