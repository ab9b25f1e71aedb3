// The World calls a component only for the moments its type overrides, in the order the
// components were registered, and activeInHierarchy (which every call checks) is kept in step
// with active flags and parents instead of being walked each time.
#include <gtest/gtest.h>

#include <random>

#include "engine/World.h"
#include "Recorder.h"

namespace {

using Lines = std::vector<std::string>;

// Types with different sets of overridden moments; each writes its label and moment.
struct Noter : Component {
  Journal* journal = nullptr;
  std::string label;
  void Note(const char* moment) { journal->lines.push_back(label + "." + moment); }
};
struct UpdateOnly : Noter {
  void Update() override { Note("Update"); }
};
struct LateOnly : Noter {
  void LateUpdate() override { Note("LateUpdate"); }
};
struct FixedAndLate : Noter {
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
struct InheritsUpdateAddsFixed : UpdateOnly {
  void FixedUpdate() override { Note("FixedUpdate"); }
};
class HidesItsUpdate : public Noter {
  void Update() override { Note("Update"); }
};

TEST(MomentLists, MomentsOfSeesOverridesThroughBasesAndPrivateOnes) {
  struct Case {
    const char* type;
    uint8_t moments, expected;
  };
  const Case cases[] = {
      {"Noter", Component::MomentsOf<Noter>(), 0},
      {"UpdateOnly", Component::MomentsOf<UpdateOnly>(), Component::kUpdateMoment},
      {"LateOnly", Component::MomentsOf<LateOnly>(), Component::kLateUpdateMoment},
      {"FixedAndLate", Component::MomentsOf<FixedAndLate>(), Component::kFixedUpdateMoment | Component::kLateUpdateMoment},
      {"InheritsUpdateAddsFixed", Component::MomentsOf<InheritsUpdateAddsFixed>(),
       Component::kFixedUpdateMoment | Component::kUpdateMoment},
      // A private declaration cannot be inspected; it counts as an override.
      {"HidesItsUpdate", Component::MomentsOf<HidesItsUpdate>(), Component::kUpdateMoment},
  };
  for (const Case& c : cases) EXPECT_EQ(int(c.moments), int(c.expected)) << c.type;
}

template <class T>
T* AddNoter(Journal& journal, const std::string& label) {
  T* t = GameObject::Create(label)->AddComponent<T>();
  t->journal = &journal;
  t->label = label;
  return t;
}

TEST(MomentLists, EachMomentRunsItsComponentsInRegistrationOrder) {
  Journal j;
  World world;
  AddNoter<FixedAndLate>(j, "a");
  AddNoter<UpdateOnly>(j, "b");
  MakeRecorder(j, "c");  // all moments
  AddNoter<InheritsUpdateAddsFixed>(j, "d");
  AddNoter<LateOnly>(j, "e");
  AddNoter<HidesItsUpdate>(j, "f");
  j.Take();
  world.Frame(0.02f);  // one physics step
  EXPECT_EQ(j.Take(), (Lines{"c.Start", "a.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate",         //
                             "b.Update", "c.Update", "d.Update", "f.Update",                     //
                             "a.LateUpdate", "c.LateUpdate", "e.LateUpdate"}));
}

TEST(MomentLists, DestroyedAndDisabledComponentsLeaveEveryListTheyWereIn) {
  Journal j;
  World world;
  FixedAndLate* a = AddNoter<FixedAndLate>(j, "a");
  AddNoter<UpdateOnly>(j, "b");
  InheritsUpdateAddsFixed* c = AddNoter<InheritsUpdateAddsFixed>(j, "c");
  world.Frame(0.02f);
  j.Take();
  world.DestroyImmediate(a->gameObject());
  c->SetEnabled(false);
  world.Frame(0.02f);
  EXPECT_EQ(j.Take(), (Lines{"b.Update"}));
  // The lists are compacted at the frame's end; later registrations still come last.
  AddNoter<FixedAndLate>(j, "g");
  c->SetEnabled(true);
  world.Frame(0.02f);
  EXPECT_EQ(j.Take(), (Lines{"c.FixedUpdate", "g.FixedUpdate", "b.Update", "c.Update", "g.LateUpdate"}));
}

// Whether the object and all its ancestors are active, walked the long way.
bool WalkedActive(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

TEST(MomentLists, CachedActiveInHierarchyFollowsFlagsParentsAndNewChildren) {
  World world;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 4; ++i) objects.push_back(GameObject::Create("root" + std::to_string(i)));
  // A detached subtree with an inactive middle joins later.
  auto detached = GameObject::CreateDetached("detached");
  GameObject* middle = detached->AddChild(GameObject::CreateDetached("middle"));
  GameObject* leaf = middle->AddChild(GameObject::CreateDetached("leaf"));
  middle->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());

  std::mt19937 random(7);
  auto pick = [&] { return objects[random() % objects.size()]; };
  for (int step = 0; step < 400; ++step) {
    switch (random() % 4) {
      case 0:
      case 1:
        pick()->SetActive(random() % 2 == 0);
        break;
      case 2: {
        GameObject* child = pick();
        GameObject* parent = random() % 4 == 0 ? nullptr : pick();
        if (parent && (parent == child || parent->transform().IsChildOf(&child->transform()))) break;
        child->transform().SetParent(parent ? &parent->transform() : nullptr, random() % 2 == 0);
        break;
      }
      case 3:
        if (objects.size() < 12) objects.push_back(pick()->AddChild(GameObject::CreateDetached("child")));
        break;
    }
    if (step == 200) {
      GameObject* host = pick();
      GameObject* joined = host->AddChild(std::move(detached));
      for (GameObject* o : {joined, middle, leaf}) objects.push_back(o);
    }
    for (GameObject* o : objects) ASSERT_EQ(o->activeInHierarchy(), WalkedActive(*o)) << "step " << step << ", " << o->name;
  }
}

}  // namespace
