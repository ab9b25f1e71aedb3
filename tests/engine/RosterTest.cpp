// Rosters: World::Enlisted<T>() must give exactly what FindObjectsOfType<T>() finds, enabled
// ones only, and EnlistedOnActiveObjects<T>() all it finds, in the same order, whatever the
// scenes go through, without scanning them.
#include <gtest/gtest.h>

#include <random>

#include "engine/World.h"

namespace {

struct Marked : Component {
  Marked() { JoinRoster(RosterOf<Marked>()); }
};
// An object of the AddRoots batch that looks for markers in its Awake, as a coin looks for the
// camera and the canvases when its level loads.
struct LooksInAwake : Component {
  std::vector<Marked*> seen;
  void Awake() override { seen = World::Current().Enlisted<Marked>(); }
};

std::vector<Marked*> Scanned(const World& world) {
  std::vector<Marked*> out;
  for (Marked* m : world.FindObjectsOfType<Marked>())
    if (m->enabled()) out.push_back(m);
  return out;
}

TEST(Rosters, EnlistedMatchesTheSceneScanThroughRandomChanges) {
  World world;
  Scene& second = world.CreateScene("second");
  std::vector<Handle<GameObject>> objects;
  std::vector<Handle<Marked>> marks;
  std::mt19937 random(11);
  auto pick = [&]() -> GameObject* {
    for (int tries = 0; tries < 8 && !objects.empty(); ++tries)
      if (GameObject* o = objects[random() % objects.size()].Get(); o && o->IsAlive()) return o;
    return nullptr;
  };
  for (int step = 0; step < 600; ++step) {
    GameObject* o = pick();
    switch (random() % 9) {
      case 0:  // a new root in either scene, or a child, with a marker
        if (random() % 3 == 0 || !o) {
          auto fresh = GameObject::CreateDetached("root");
          marks.emplace_back(fresh->AddComponent<Marked>());
          objects.emplace_back((random() % 2 ? world.activeScene() : &second)->AddRoot(std::move(fresh)));
        } else {
          GameObject* child = o->AddChild(GameObject::CreateDetached("child"));
          marks.emplace_back(child->AddComponent<Marked>());
          objects.emplace_back(child);
        }
        break;
      case 1:  // a marker on an existing object (a second one on some)
        if (o) marks.emplace_back(o->AddComponent<Marked>());
        break;
      case 2:
        if (o) o->SetActive(random() % 2 == 0);
        break;
      case 3:
        if (!marks.empty())
          if (Marked* m = marks[random() % marks.size()].Get()) m->SetEnabled(random() % 2 == 0);
        break;
      case 4: {  // a move, sometimes under a later object, sometimes back to the root
        GameObject* parent = pick();
        if (!o || (parent && (parent == o || parent->transform().IsChildOf(&o->transform())))) break;
        if (parent && parent->scene() != o->scene() && random() % 2) break;
        o->transform().SetParent(random() % 4 == 0 || !parent ? nullptr : &parent->transform());
        break;
      }
      case 5:  // a destroy that waits for the frame's end, or one now
        if (o) {
          if (random() % 2)
            world.Destroy(o);
          else
            world.DestroyImmediate(o);
        }
        break;
      case 6:
        if (!marks.empty())
          if (Marked* m = marks[random() % marks.size()].Get()) world.Destroy(m);
        break;
      case 7:
        if (o && !o->parent()) world.DontDestroyOnLoad(o);
        break;
      case 8:
        world.Frame(0.02f);
        break;
    }
    ASSERT_EQ(world.Enlisted<Marked>(), Scanned(world)) << "step " << step;
    ASSERT_EQ(world.EnlistedOnActiveObjects<Marked>(), world.FindObjectsOfType<Marked>()) << "step " << step;
  }
}

TEST(Rosters, AWakingObjectFindsMarkersOfLaterRootsOfItsBatch) {
  World world;
  std::vector<std::unique_ptr<GameObject>> batch;
  batch.push_back(GameObject::CreateDetached("looker"));
  auto* looker = batch.back()->AddComponent<LooksInAwake>();
  batch.push_back(GameObject::CreateDetached("later"));
  Marked* later = batch.back()->AddComponent<Marked>();
  world.CreateScene("level").AddRoots(std::move(batch));
  EXPECT_EQ(looker->seen, (std::vector<Marked*>{later}));
}

TEST(Rosters, AFreedMarkerLeavesItsRoster) {
  World world;
  GameObject* o = GameObject::Create("holder");
  Marked* a = o->AddComponent<Marked>();
  Marked* b = o->AddComponent<Marked>();
  EXPECT_EQ(world.Enlisted<Marked>(), (std::vector<Marked*>{a, b}));
  world.DestroyImmediate(a);
  EXPECT_EQ(world.Enlisted<Marked>(), (std::vector<Marked*>{b}));
  world.DestroyImmediate(o);
  EXPECT_TRUE(world.Enlisted<Marked>().empty());
}

}  // namespace
