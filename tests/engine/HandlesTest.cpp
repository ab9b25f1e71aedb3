// Handles read null once their target is gone, whichever way it went.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "Recorder.h"

namespace {

class Marker : public Component {};

struct Target {
  Handle<GameObject> object;
  Handle<Marker> marker;
  Handle<GameObject> child;
  Handle<Marker> childMarker;
};

// An object with a component and a child with a component.
Target MakeTarget(const std::string& name) {
  GameObject* o = GameObject::Create(name);
  Marker* m = o->AddComponent<Marker>();
  GameObject* c = o->AddChild(GameObject::CreateDetached(name + "-child"));
  Marker* cm = c->AddComponent<Marker>();
  return {o, m, c, cm};
}

void ExpectAllNull(const Target& t) {
  EXPECT_FALSE(t.object);
  EXPECT_FALSE(t.marker);
  EXPECT_FALSE(t.child);
  EXPECT_FALSE(t.childMarker);
  EXPECT_EQ(t.object.Get(), nullptr);
  EXPECT_TRUE(t.marker == nullptr);
}

TEST(Handles, DestroyImmediateClearsHandlesToTheObjectItsChildrenAndComponents) {
  World world;
  Target t = MakeTarget("t");
  ASSERT_TRUE(t.object && t.marker && t.child && t.childMarker);
  world.DestroyImmediate(t.object.Get());
  ExpectAllNull(t);
}

TEST(Handles, DeferredDestroyClearsHandlesAtTheEndOfTheFrame) {
  World world;
  Target t = MakeTarget("t");
  Destroy(t.object.Get());
  // Still there for the rest of the frame, but no longer alive.
  EXPECT_TRUE(t.object);
  EXPECT_FALSE(t.object.IsAlive());
  EXPECT_FALSE(t.object->IsAlive());
  // What hangs below it is dying too: its components, the child and the child's components.
  EXPECT_TRUE(t.childMarker);
  EXPECT_FALSE(t.marker.IsAlive());
  EXPECT_FALSE(t.child.IsAlive());
  EXPECT_FALSE(t.childMarker.IsAlive());
  world.Frame(1 / 60.f);
  ExpectAllNull(t);
}

TEST(Handles, DelayedDestroyWaitsForGameSeconds) {
  struct Case {
    float frame;
    float timeScale;
    int framesUntilGone;  // -1: never within the run
  };
  const Case cases[] = {
      {1 / 60.f, 1.0f, 30},   // 0.5 s
      {0.1f, 1.0f, 5},
      {1 / 60.f, 0.5f, 60},   // half speed: twice the frames
      {1 / 60.f, 0.0f, -1},   // paused: game time stands still
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " scale " + std::to_string(c.timeScale));
    World world;
    Time::SetTimeScale(c.timeScale);
    Target t = MakeTarget("t");
    Destroy(t.object.Get(), 0.5f);
    Destroy(t.childMarker.Get(), 0.25f);
    int gone = -1, childMarkerGone = -1;
    for (int frame = 1; frame <= 120 && gone < 0; ++frame) {
      EXPECT_TRUE(t.object.IsAlive());  // a delayed destroy is not a request yet
      world.Frame(c.frame);
      if (!t.childMarker && childMarkerGone < 0) childMarkerGone = frame;
      if (!t.object) gone = frame;
    }
    EXPECT_EQ(gone, c.framesUntilGone);
    if (c.framesUntilGone > 0) {
      EXPECT_EQ(childMarkerGone, (c.framesUntilGone + 1) / 2);
      ExpectAllNull(t);
    }
  }
}

TEST(Handles, DestroyingAComponentLeavesItsObject) {
  World world;
  Target t = MakeTarget("t");
  Marker* second = t.object->AddComponent<Marker>();
  Handle<Marker> secondHandle(second);
  Handle<Component> asBase = t.marker;  // a handle converts to a handle of a base type
  EXPECT_TRUE(asBase == t.marker);

  world.DestroyImmediate(t.marker.Get());
  EXPECT_FALSE(t.marker);
  EXPECT_FALSE(asBase);
  EXPECT_TRUE(t.object);
  EXPECT_EQ(t.object->GetComponent<Marker>(), second);

  Destroy(second);
  EXPECT_EQ(t.object->GetComponent<Marker>(), nullptr);  // a requested destroy hides it at once
  EXPECT_TRUE(secondHandle);
  world.Frame(1 / 60.f);
  EXPECT_FALSE(secondHandle);
  EXPECT_TRUE(t.object);
  EXPECT_TRUE(t.child && t.childMarker);
}

TEST(Handles, DestroyTwiceOrDestroyThenDestroyImmediateIsHarmless) {
  Journal journal;
  World world;
  Recorder* r = MakeRecorder(journal, "r");
  Handle<GameObject> h(r->gameObject());
  Destroy(r->gameObject());
  Destroy(r->gameObject());
  Destroy(r->gameObject(), 0.1f);
  world.DestroyImmediate(r->gameObject());
  EXPECT_FALSE(h);
  for (int i = 0; i < 10; ++i) world.Frame(1 / 60.f);
  EXPECT_EQ(journal.Count("r.OnDestroy"), 1);
}

TEST(Handles, WorldTeardownClearsEveryHandle) {
  Target t;
  Handle<GameObject> kept;
  {
    World world;
    t = MakeTarget("t");
    GameObject* survivor = GameObject::Create("survivor");
    DontDestroyOnLoad(survivor);
    kept = survivor;
  }
  ExpectAllNull(t);
  EXPECT_FALSE(kept);
}

}  // namespace
