// The engine's moments: which run, in what order, and how often, as objects are created,
// activated, deactivated, reparented and destroyed.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "Recorder.h"

namespace {

using Lines = std::vector<std::string>;

// A world whose frames run no physics steps, so journals show the per-frame moments alone.
struct FrameOnlyWorld : World {
  // No test runs enough 1/60 s frames to reach a step this long, so the exact lists below need no
  // FixedUpdate entries.
  FrameOnlyWorld() { time.fixedDeltaTime = 1e9f; }
};

TEST(Lifecycle, ActiveCreationWakesAtOnceAndStartsBeforeTheFirstUpdate) {
  Journal j;
  World world;
  MakeRecorder(j, "a");
  // Take hands over the lines so far and leaves the journal empty, so each later check lists only
  // what happened since the previous one.
  EXPECT_EQ(j.Take(), (Lines{"a.Awake", "a.OnEnable"}));
  world.Frame(0.02f);  // exactly one physics step
  // Start comes before the physics step too, not merely before Update. The plain World is used
  // here so that FixedUpdate shows in the order.
  EXPECT_EQ(j.Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  world.Frame(0.02f);
  EXPECT_EQ(j.Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveCreationDefersAwakeUntilFirstActivation) {
  Journal j;
  FrameOnlyWorld world;
  GameObject* o = GameObject::Create("o");
  // This must come before AddComponent: on an active object the new component would wake inside
  // that very call.
  o->SetActive(false);
  Recorder* r = o->AddComponent<Recorder>(j, "a");
  world.Frame(1 / 60.f);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_FALSE(r->isActiveAndEnabled());

  o->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"a.Awake", "a.OnEnable"}));
  world.Frame(1 / 60.f);
  EXPECT_EQ(j.Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));

  // Awake and Start never repeat.
  o->SetActive(false);
  o->SetActive(true);
  world.Frame(1 / 60.f);
  EXPECT_EQ(j.Take(), (Lines{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DetachedObjectsAreInertUntilAddedToAScene) {
  Journal j;
  FrameOnlyWorld world;
  auto detached = GameObject::CreateDetached("d");
  detached->AddComponent<Recorder>(j, "d");
  // The child hangs under a parent that is itself in no scene, so it has to stay as silent as the
  // parent.
  detached->AddChild(GameObject::CreateDetached("c"))->AddComponent<Recorder>(j, "c");
  world.Frame(1 / 60.f);
  EXPECT_TRUE(j.lines.empty());
  world.CreateScene("s").AddRoot(std::move(detached));
  // Each object gets both of its moments before its child gets any; the tree is not woken in one
  // pass and enabled in a second.
  EXPECT_EQ(j.Take(), (Lines{"d.Awake", "d.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentAwakesButWaitsForEnableToStart) {
  Journal j;
  FrameOnlyWorld world;
  auto detached = GameObject::CreateDetached("o");
  Recorder* r = detached->AddComponent<Recorder>(j, "a");
  // Clearing the flag while the object is still detached means OnEnable has not run yet, so no
  // OnDisable is owed and the journal stays empty until AddRoot.
  r->SetEnabled(false);
  world.CreateScene("s").AddRoot(std::move(detached));
  EXPECT_EQ(j.Take(), (Lines{"a.Awake"}));
  world.Frame(1 / 60.f);
  EXPECT_TRUE(j.lines.empty());
  r->SetEnabled(true);
  EXPECT_EQ(j.Take(), (Lines{"a.OnEnable"}));
  world.Frame(1 / 60.f);
  EXPECT_EQ(j.Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
  r->SetEnabled(false);
  world.Frame(1 / 60.f);
  EXPECT_EQ(j.Take(), (Lines{"a.OnDisable"}));
}

TEST(Lifecycle, StartRunsOnceEvenWhenEnabledAndDisabledBeforeTheFirstFrame) {
  Journal j;
  FrameOnlyWorld world;
  Recorder* r = MakeRecorder(j, "a");
  r->gameObject()->SetActive(false);
  r->gameObject()->SetActive(true);
  r->SetEnabled(false);
  r->SetEnabled(true);
  // Drops the Awake and the enable and disable lines of the toggling above. The journal is then
  // left alone for two frames, so the counts cover both: one Start, two Updates.
  j.Take();
  world.Frame(1 / 60.f);
  world.Frame(1 / 60.f);
  EXPECT_EQ(j.Count("a.Start"), 1);
  EXPECT_EQ(j.Count("a.Update"), 2);
}

TEST(Lifecycle, SetActiveCascadesToChildrenAndKeepsAnInactiveChildInactive) {
  Journal j;
  FrameOnlyWorld world;
  Recorder* parent = MakeRecorder(j, "p");
  Recorder* active = MakeRecorder(j, "a", parent->gameObject());
  Recorder* asleep = MakeRecorder(j, "s", parent->gameObject());
  Recorder* grandchild = MakeRecorder(j, "g", active->gameObject());
  // The tree is p with children a and s, and g under a. Switching s off by its own flag sets it
  // apart from objects that are off only because of p.
  asleep->gameObject()->SetActive(false);
  world.Frame(1 / 60.f);
  j.Take();

  parent->gameObject()->SetActive(false);
  // Parents come before children and g directly follows its parent a. There is no line for s,
  // which was disabled already.
  EXPECT_EQ(j.Take(), (Lines{"p.OnDisable", "a.OnDisable", "g.OnDisable"}));
  EXPECT_FALSE(grandchild->gameObject()->activeInHierarchy());
  // activeSelf is the object's own flag and the cascade leaves it alone. That is how reactivating
  // p can bring g back and still leave s asleep.
  EXPECT_TRUE(grandchild->gameObject()->activeSelf());
  world.Frame(1 / 60.f);
  EXPECT_TRUE(j.lines.empty());

  parent->gameObject()->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"p.OnEnable", "a.OnEnable", "g.OnEnable"}));
  EXPECT_FALSE(asleep->gameObject()->activeInHierarchy());
  world.Frame(1 / 60.f);
  EXPECT_EQ(j.Count("s.Update"), 0);
  EXPECT_EQ(j.Count("g.Update"), 1);
}

TEST(Lifecycle, ChildCreatedUnderAnInactiveParentAwakesWithIt) {
  Journal j;
  FrameOnlyWorld world;
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  // The child's own flag is on, yet nothing may wake, because the inactive parent decides.
  MakeRecorder(j, "c", parent);
  EXPECT_TRUE(j.lines.empty());
  parent->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"c.Awake", "c.OnEnable"}));
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
  Journal j;
  FrameOnlyWorld world;
  Recorder* r = MakeRecorder(j, "r");
  GameObject* inactive = GameObject::Create("inactive");
  inactive->SetActive(false);
  j.Take();
  r->transform().SetParent(&inactive->transform());
  EXPECT_EQ(j.Take(), (Lines{"r.OnDisable"}));
  // A null parent makes the object a root again. Its own flag never changed, so leaving the
  // inactive parent is enough to enable it.
  r->transform().SetParent(nullptr);
  EXPECT_EQ(j.Take(), (Lines{"r.OnEnable"}));
  EXPECT_TRUE(r->gameObject()->activeInHierarchy());
}

TEST(Lifecycle, DestroyRunsOnDisableAndOnDestroyOnceForTheWholeSubtree) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    Journal j;
    FrameOnlyWorld world;
    Recorder* p = MakeRecorder(j, "p");
    MakeRecorder(j, "c", p->gameObject());
    world.Frame(1 / 60.f);
    j.Take();
    if (immediate) {
      world.DestroyImmediate(p->gameObject());
    } else {
      Destroy(p->gameObject());
      // The first request is still pending, so the object exists and can be named again; the
      // repeat must not double any moment.
      Destroy(p->gameObject());
      world.Frame(1 / 60.f);
    }
    // One more frame, to show that nothing is left over to run after the destruction.
    world.Frame(1 / 60.f);
    Lines lines = j.Take();
    // In the deferred case the objects may still update during their last frame. The suffix also
    // matches LateUpdate, so both cases reduce to the same list.
    std::erase_if(lines, [](const std::string& l) { return l.ends_with("Update"); });
    // The whole subtree is disabled before the first OnDestroy, parent first in both passes.
    EXPECT_EQ(lines, (Lines{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  }
}

TEST(Lifecycle, ObjectThatNeverWokeGetsNoOnDestroy) {
  Journal j;
  FrameOnlyWorld world;
  GameObject* o = GameObject::Create("o");
  o->SetActive(false);
  o->AddComponent<Recorder>(j, "a");
  world.DestroyImmediate(o);
  EXPECT_TRUE(j.lines.empty());
}

TEST(Lifecycle, DestroyingOthersDuringUpdateIsSafe) {
  // The victim is updated before or after the destroyer; destroyed now or at the frame's end.
  for (bool victimFirst : {true, false})
    for (bool immediate : {true, false}) {
      SCOPED_TRACE(std::string(victimFirst ? "victim first, " : "victim last, ") + (immediate ? "now" : "deferred"));
      Journal j;
      FrameOnlyWorld world;
      Recorder* victim = nullptr;
      Recorder* killer = nullptr;
      if (victimFirst) victim = MakeRecorder(j, "v");
      killer = MakeRecorder(j, "k");
      if (!victimFirst) victim = MakeRecorder(j, "v");
      // Created last, so it updates after the other two. If removing the victim made the update
      // loop skip or repeat an entry, this one's count would differ from 2.
      Recorder* bystander = MakeRecorder(j, "b");
      // The handle turns false once its target is destroyed, which the raw pointer cannot show.
      Handle<Recorder> victimHandle(victim);
      // This frame uses up the Starts before the callback is set, so the two frames that follow
      // hold only regular updates and the destruction.
      world.Frame(1 / 60.f);
      killer->onUpdate = [&](Recorder&) {
        // The callback runs in both later frames, and by the second one the victim is gone.
        if (!victimHandle) return;
        if (immediate)
          world.DestroyImmediate(victimHandle->gameObject());
        else
          Destroy(victimHandle->gameObject());
      };
      j.Take();
      world.Frame(1 / 60.f);
      world.Frame(1 / 60.f);
      EXPECT_FALSE(victimHandle);
      EXPECT_EQ(j.Count("v.OnDestroy"), 1);
      EXPECT_EQ(j.Count("b.Update"), 2);
      EXPECT_EQ(j.Count("k.Update"), 2);
      // Nothing reaches the victim after it is gone.
      auto destroyed = std::find(j.lines.begin(), j.lines.end(), "v.OnDestroy");
      // The range begins at the OnDestroy line itself, so a count of 1 means no victim line
      // follows it.
      EXPECT_EQ(std::count_if(destroyed, j.lines.end(), [](auto& l) { return l.starts_with("v."); }), 1);
      (void)bystander;
    }
}

TEST(Lifecycle, ObjectDestroyingItselfInItsOwnUpdateIsSafe) {
  Journal j;
  FrameOnlyWorld world;
  Recorder* r = MakeRecorder(j, "r");
  Recorder* other = MakeRecorder(j, "o");
  r->onUpdate = [&](Recorder& self) { world.DestroyImmediate(self.gameObject()); };
  world.Frame(1 / 60.f);
  world.Frame(1 / 60.f);
  // Two frames ran, but the object was gone after its first Update, while the neighbour behind it
  // still gets both of its own.
  EXPECT_EQ(j.Count("r.Update"), 1);
  EXPECT_EQ(j.Count("r.OnDestroy"), 1);
  EXPECT_EQ(j.Count("o.Update"), 2);
  (void)other;
}

TEST(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  Journal j;
  FrameOnlyWorld world;
  Recorder* adder = MakeRecorder(j, "a");
  world.Frame(1 / 60.f);
  adder->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    self.gameObject()->AddComponent<Recorder>(j, "new");
    MakeRecorder(j, "newObject");
  };
  j.Take();
  world.Frame(1 / 60.f);
  // The new components wake inside a.Update, in the middle of the frame, but get no Start, Update
  // or LateUpdate until the next one.
  EXPECT_EQ(j.Take(), (Lines{"a.Update", "new.Awake", "new.OnEnable", "newObject.Awake", "newObject.OnEnable",
                             "a.LateUpdate"}));
  world.Frame(1 / 60.f);
  // Every pending Start runs before the first Update, even that of the older component a.
  EXPECT_EQ(j.Take(), (Lines{"new.Start", "newObject.Start", "a.Update", "new.Update", "newObject.Update",
                             "a.LateUpdate", "new.LateUpdate", "newObject.LateUpdate"}));
}

TEST(Lifecycle, DestroyingTheObjectFromAwakeSkipsTheRestSafely) {
  // A duplicate that removes itself as soon as it wakes, before its siblings wake.
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    Journal j;
    FrameOnlyWorld world;
    auto detached = GameObject::CreateDetached("dup");
    Recorder* first = detached->AddComponent<Recorder>(j, "first");
    detached->AddComponent<Recorder>(j, "second");
    detached->AddChild(GameObject::CreateDetached("child"))->AddComponent<Recorder>(j, "child");
    // The callback has to be in place before Awake, which is why the object is built detached and
    // only then added to a scene.
    first->onAwake = [&](Recorder& self) {
      if (immediate)
        world.DestroyImmediate(self.gameObject());
      else
        Destroy(self.gameObject());
    };
    // Taken before the move below, after which the local pointer no longer holds the object.
    Handle<GameObject> dup(detached.get());
    world.CreateScene("s").AddRoot(std::move(detached));
    world.Frame(1 / 60.f);
    EXPECT_FALSE(dup);
    EXPECT_EQ(j.Count("first.OnDestroy"), 1);
    // In the immediate case first gets OnDestroy without OnDisable, because its OnEnable never
    // ran.
    if (immediate) {
      // Gone before anything else of it could run.
      EXPECT_EQ(j.lines, (Lines{"first.Awake", "first.OnDestroy"}));
    } else {
      // Whether second still wakes before a deferred destruction is left open. Only the pairing is
      // fixed: both counts are 0 or both are 1.
      EXPECT_EQ(j.Count("second.OnDestroy"), j.Count("second.Awake"));
    }
  }
}

TEST(Lifecycle, DestroyingAComponentFromItsOwnOnEnableIsSafe) {
  Journal j;
  FrameOnlyWorld world;
  GameObject* o = GameObject::Create("o");
  o->SetActive(false);
  Recorder* r = o->AddComponent<Recorder>(j, "r");
  r->onEnable = [&](Recorder& self) { world.DestroyImmediate(&self); };
  o->SetActive(true);
  world.Frame(1 / 60.f);
  // Unlike a destruction from Awake, OnEnable has been entered here, so OnDisable must pair with
  // it. Start and Update never come, although a frame ran.
  EXPECT_EQ(j.Take(), (Lines{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, OnDestroyRunsOnceWhenHandlersDestroyAgain) {
  Journal j;
  FrameOnlyWorld world;
  Recorder* a = MakeRecorder(j, "a");
  Recorder* b = a->gameObject()->AddComponent<Recorder>(j, "b");
  Handle<Recorder> aHandle(a);
  // b, destroyed with its object after a, destroys a again; a destroys itself in OnDestroy.
  a->onDestroy = [&](Recorder& self) { world.DestroyImmediate(&self); };
  b->onDestroy = [&](Recorder&) {
    if (aHandle) world.DestroyImmediate(aHandle.Get());
  };
  world.DestroyImmediate(a->gameObject());
  // Only counts are compared, so the order of moments between a and b is not fixed here.
  EXPECT_EQ(j.Count("a.OnDestroy"), 1);
  EXPECT_EQ(j.Count("b.OnDestroy"), 1);
  EXPECT_EQ(j.Count("a.OnDisable"), 1);
}

TEST(Lifecycle, DestroyingTheParentFromAChildsOnDisableDuringItsDestroyIsSafe) {
  Journal j;
  FrameOnlyWorld world;
  Recorder* parent = MakeRecorder(j, "p");
  Recorder* child = MakeRecorder(j, "c", parent->gameObject());
  Handle<GameObject> parentHandle(parent->gameObject());
  // The parent's destruction starts while the child's own is under way, so the child is reached
  // twice: by the outer call and as part of the parent's subtree.
  child->onDisable = [&](Recorder&) {
    if (parentHandle) world.DestroyImmediate(parentHandle.Get());
  };
  j.Take();
  world.DestroyImmediate(child->gameObject());
  EXPECT_FALSE(parentHandle);
  // The parent's moments nest inside the child's destruction. The child has already had its
  // OnDisable, so the inner pass adds none, and its OnDestroy still comes once, after the
  // parent's.
  EXPECT_EQ(j.Take(), (Lines{"c.OnDisable", "p.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

}  // namespace
