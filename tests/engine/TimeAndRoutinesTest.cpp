// Frame time, fixed physics steps from the accumulator, and timed routines with their waits
// and their owners.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "Recorder.h"

namespace {

// Counts physics steps and what the frame loop asks of it.
class CountingPhysics : public PhysicsSystem {
 public:
  explicit CountingPhysics(Journal* journal) : _journal(journal) {}
  void Simulate(float step) override {
    ++steps;
    lastStep = step;
    // Writes into the same journal as the recorders, so physics steps and component calls can be
    // checked as one sequence.
    if (_journal) _journal->lines.push_back("Simulate");
  }
  void DeliverContactReports() override {
    if (_journal) _journal->lines.push_back("Contacts");
  }
  int steps = 0;
  float lastStep = 0;

 private:
  Journal* _journal;  // not owned; may be null
};

// Notes the time step each moment sees.
class TimeProbe : public Component {
 public:
  void FixedUpdate() override {
    ++fixedThisFrame;
    ++fixedTotal;
    fixedDeltas.push_back(Time::deltaTime());
  }
  void Update() override {
    // The fixed steps of a frame run before its Update, so the count gathered here belongs to this
    // frame. It is then cleared for the next one.
    maxFixedPerFrame = std::max(maxFixedPerFrame, fixedThisFrame);
    fixedThisFrame = 0;
    frameDeltas.push_back(Time::deltaTime());
  }
  int fixedThisFrame = 0, fixedTotal = 0, maxFixedPerFrame = 0;
  std::vector<float> fixedDeltas, frameDeltas;
};

TEST(Time, FixedStepsComeFromTheAccumulator) {
  struct Case {
    float frame;
    float timeScale;
    int frames;
    int expectedSteps;  // within one
  };
  // Each case covers one second of real time, so the step count is the time scale divided by 0.02:
  // 50 at normal speed, 100 at double speed and 0 when paused. Rounding in the summed frame times
  // can push the last step past the end, hence the tolerance of one.
  const Case cases[] = {
      {1 / 60.f, 1.0f, 60, 50},
      {1 / 60.f, 0.0f, 60, 0},
      {1 / 60.f, 2.0f, 60, 100},
      {1 / 30.f, 1.0f, 30, 50},
      {0.02f, 1.0f, 50, 50},
      {1 / 144.f, 1.0f, 144, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.timeScale);
    // A new world for each case starts the clocks and the frame count at zero, which the totals
    // checked at the end rely on.
    World world;
    world.SetPhysics(std::make_unique<CountingPhysics>(nullptr));
    Time::SetTimeScale(c.timeScale);
    auto* probe = GameObject::Create("probe")->AddComponent<TimeProbe>();
    for (int i = 0; i < c.frames; ++i) world.Frame(c.frame);
    EXPECT_NEAR(probe->fixedTotal, c.expectedSteps, 1);
    // FixedUpdate and Simulate must run in pairs, so these two counts match exactly even where the
    // total may be off by one.
    EXPECT_EQ(static_cast<CountingPhysics*>(world.physics())->steps, probe->fixedTotal);
    EXPECT_EQ(static_cast<int>(probe->frameDeltas.size()), c.frames);
    // The time scale changes how many steps run, not their length. The same deltaTime call gives
    // the fixed step inside FixedUpdate and the scaled frame time inside Update.
    for (float d : probe->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    for (float d : probe->frameDeltas) EXPECT_FLOAT_EQ(d, c.frame * c.timeScale);
    // With less than one step of game time per frame, a second step can never be due. Frames worth
    // 1/30 s hold 0.033 s and sometimes need two, so the bound is left out for them.
    if (c.frame * c.timeScale < 0.02f) {
      EXPECT_LE(probe->maxFixedPerFrame, 1);
    }
    // Only the first clock follows the scale: in the paused case it stays at 0 while the unscaled
    // one reaches one second.
    EXPECT_NEAR(Time::time(), c.frame * c.frames * c.timeScale, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), c.frame * c.frames, 1e-4);
    EXPECT_EQ(Time::frameCount(), c.frames);
  }
}

TEST(Time, ALongFrameIsCappedAndStepsCatchUpInOrder) {
  Journal j;
  World world;
  world.SetPhysics(std::make_unique<CountingPhysics>(&j));
  Recorder* r = MakeRecorder(j, "r");
  // Too short for a physics step, so the recorder's start-up calls happen here and are thrown away
  // with the journal. The 0.001 s stays in the accumulator and counts towards the next frame.
  world.Frame(0.001f);
  j.Take();
  world.Frame(5.0f);  // a stall: the game sees at most maximumDeltaTime
  EXPECT_FLOAT_EQ(world.time.deltaTime, world.time.maximumDeltaTime);
  auto lines = j.Take();
  int steps = static_cast<int>(std::count(lines.begin(), lines.end(), "Simulate"));
  // The cap of 1/3 s plus the 0.001 s left over makes 0.3343 s, which holds 16 whole steps of 0.02
  // and leaves about 0.0143 s over.
  EXPECT_EQ(steps, 16);  // (1/3 + 0.001) / 0.02
  // Each step: per-step work, then physics, then contact reports; per-frame work after all.
  for (int i = 0; i < steps; ++i) {
    EXPECT_EQ(lines[3 * i], "r.FixedUpdate");
    EXPECT_EQ(lines[3 * i + 1], "Simulate");
    EXPECT_EQ(lines[3 * i + 2], "Contacts");
  }
  EXPECT_EQ(lines.back(), "r.LateUpdate");
  EXPECT_FLOAT_EQ(static_cast<CountingPhysics*>(world.physics())->lastStep, 0.02f);
  (void)r;
}

// A routine local whose destructor shows the routine's frame was freed.
struct Sentinel {
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

struct Probe {
  std::vector<int64_t> stepFrames;  // frame of each step
  bool localDestroyed = false;
  bool finished = false;
};

enum class Wait { NextFrame, Seconds, Realtime, FixedUpdate };

// One step, one wait, one step.
Routine WaitOnce(Probe* p, Wait wait, float seconds) {
  Sentinel s{&p->localDestroyed};
  p->stepFrames.push_back(Time::frameCount());
  switch (wait) {
    case Wait::NextFrame: co_await NextFrame{}; break;
    case Wait::Seconds: co_await WaitForSeconds{seconds}; break;
    case Wait::Realtime: co_await WaitForSecondsRealtime{seconds}; break;
    case Wait::FixedUpdate: co_await WaitForFixedUpdate{}; break;
  }
  p->stepFrames.push_back(Time::frameCount());
  p->finished = true;
}

// Steps once per frame until stopped.
Routine Forever(Probe* p) {
  Sentinel s{&p->localDestroyed};
  for (;;) {
    p->stepFrames.push_back(Time::frameCount());
    co_await NextFrame{};
  }
}

class Owner : public Component {};

Owner* MakeOwner(const std::string& name = "owner") { return GameObject::Create(name)->AddComponent<Owner>(); }

TEST(Routines, FirstStepRunsAtOnceAndNextFrameResumesInTheNextFrame) {
  Journal j;
  World world;
  Owner* owner = MakeOwner();
  Probe early;
  RoutineHandle h = owner->StartCoroutine(WaitOnce(&early, Wait::NextFrame, 0));
  // The count is still 0 because no frame has run yet: the first step happened inside
  // StartCoroutine.
  EXPECT_EQ(early.stepFrames, std::vector<int64_t>{0});
  EXPECT_TRUE(h.IsRunning());
  world.Frame(1 / 60.f);
  EXPECT_EQ(early.stepFrames, (std::vector<int64_t>{0, 1}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(early.localDestroyed);
  EXPECT_EQ(world.RunningRoutineCount(), 0);

  // Started during a frame's update: the next step is in the next frame, not later this one.
  Recorder* starter = MakeRecorder(j, "starter");
  Probe during;
  starter->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    self.StartCoroutine(WaitOnce(&during, Wait::NextFrame, 0));
  };
  world.Frame(1 / 60.f);
  EXPECT_EQ(during.stepFrames, std::vector<int64_t>{2});
  world.Frame(1 / 60.f);
  EXPECT_EQ(during.stepFrames, (std::vector<int64_t>{2, 3}));
}

TEST(Routines, TimedWaitsResumeAtTheFirstFrameThatReachesThem) {
  struct Case {
    const char* name;
    Wait wait;
    float seconds;
    float frame;
    float timeScale;
    int64_t resumeFrame;  // -1: not within 200 frames
  };
  // The resume frame is the wait divided by the time one frame adds to the clock in question. At
  // half speed a 1/60 s frame adds 1/120 s of game time, so 0.5 s takes 60 frames; real time
  // ignores the scale and takes 30 whether the game is paused or doubled. Waits of zero or less
  // still cost one frame.
  const Case cases[] = {
      {"zero seconds lasts to the next frame", Wait::Seconds, 0.0f, 1 / 60.f, 1.0f, 1},
      {"negative seconds too", Wait::Seconds, -1.0f, 1 / 60.f, 1.0f, 1},
      {"half a second at 60 fps", Wait::Seconds, 0.5f, 1 / 60.f, 1.0f, 30},
      {"half a second at 10 fps", Wait::Seconds, 0.5f, 0.1f, 1.0f, 5},
      {"exactly on a frame", Wait::Seconds, 0.5f, 0.25f, 1.0f, 2},
      {"game time at half speed", Wait::Seconds, 0.5f, 1 / 60.f, 0.5f, 60},
      {"game time paused", Wait::Seconds, 0.5f, 1 / 60.f, 0.0f, -1},
      {"real time while paused", Wait::Realtime, 0.5f, 1 / 60.f, 0.0f, 30},
      {"real time at double speed", Wait::Realtime, 0.5f, 1 / 60.f, 2.0f, 30},
      {"real time zero", Wait::Realtime, 0.0f, 1 / 60.f, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Time::SetTimeScale(c.timeScale);
    Probe p;
    MakeOwner()->StartCoroutine(WaitOnce(&p, c.wait, c.seconds));
    // The limit lets the paused case end, as its wait never runs out. It is well above 60, the
    // latest resume expected.
    for (int i = 0; i < 200 && !p.finished; ++i) world.Frame(c.frame);
    EXPECT_EQ(p.finished ? p.stepFrames.back() : -1, c.resumeFrame);
  }
}

TEST(Routines, WaitForFixedUpdateResumesAfterAPhysicsStep) {
  World world;
  world.SetPhysics(std::make_unique<CountingPhysics>(nullptr));
  auto* physics = static_cast<CountingPhysics*>(world.physics());
  Owner* owner = MakeOwner();
  struct Seen {
    int stepsAtStart = -1, stepsAtResume = -1;
    float deltaAtResume = 0;
  } seen;
  // A function cannot be defined inside another, but a local struct can hold one. Passing what it
  // needs as parameters keeps those values in the routine's own frame, whereas a lambda's captures
  // would stay in the lambda object.
  struct Local {
    static Routine Run(Seen* seen, CountingPhysics* physics) {
      seen->stepsAtStart = physics->steps;
      co_await WaitForFixedUpdate{};
      seen->stepsAtResume = physics->steps;
      seen->deltaAtResume = Time::deltaTime();
    }
  };
  owner->StartCoroutine(Local::Run(&seen, physics));
  world.Frame(0.01f);  // no step yet
  EXPECT_EQ(seen.stepsAtResume, -1);
  // Two frames of 0.01 s add up to exactly one 0.02 s step.
  world.Frame(0.01f);  // the first step
  EXPECT_EQ(seen.stepsAtStart, 0);
  EXPECT_EQ(seen.stepsAtResume, 1);
  // The resume happens within the fixed part of the frame, so deltaTime gives the step length and
  // not the frame's 0.01 s.
  EXPECT_FLOAT_EQ(seen.deltaAtResume, 0.02f);

  // No physics steps while paused, so no resume.
  Time::SetTimeScale(0);
  Probe p;
  owner->StartCoroutine(WaitOnce(&p, Wait::FixedUpdate, 0));
  for (int i = 0; i < 10; ++i) world.Frame(1 / 60.f);
  EXPECT_FALSE(p.finished);
  Time::SetTimeScale(1);
  // One frame of 1/60 s is shorter than a step, but two make 0.033 s, so at least one step is
  // certain to run.
  for (int i = 0; i < 2; ++i) world.Frame(1 / 60.f);
  EXPECT_TRUE(p.finished);
}

TEST(Routines, OwnerGoingAwayEndsTheRoutineWithNoFurtherSteps) {
  struct Case {
    const char* name;
    std::function<void(World&, Owner*)> end;
  };
  // Each entry ends the owner by a different path, some of them through its parent, which is why
  // the owner is created as a child below.
  const Case cases[] = {
      {"owner deactivated", [](World&, Owner* o) { o->gameObject()->SetActive(false); }},
      {"owner's parent deactivated", [](World&, Owner* o) { o->gameObject()->parent()->SetActive(false); }},
      {"owner's object destroyed now", [](World& w, Owner* o) { w.DestroyImmediate(o->gameObject()); }},
      {"owner's object destroyed at frame end", [](World&, Owner* o) { Destroy(o->gameObject()); }},
      {"owner's parent destroyed", [](World& w, Owner* o) { w.DestroyImmediate(o->gameObject()->parent()); }},
      {"owner component destroyed", [](World& w, Owner* o) { w.DestroyImmediate(o); }},
      {"owner's routines stopped", [](World&, Owner* o) { o->StopAllCoroutines(); }},
      {"owner's scene unloaded", [](World& w, Owner* o) { w.UnloadScene(o->gameObject()->scene()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject* parent = GameObject::Create("parent");
    Owner* owner = parent->AddChild(GameObject::CreateDetached("owner"))->AddComponent<Owner>();
    Handle<GameObject> parentHandle(parent);
    // One routine is stepped every frame and the other sits in a 0.1 s wait, about six frames. The
    // wait is still pending when the owner goes, and the ten extra frames at the end would be
    // enough to finish it had it survived.
    Probe p, waiting;
    RoutineHandle h = owner->StartCoroutine(Forever(&p));
    owner->StartCoroutine(WaitOnce(&waiting, Wait::Seconds, 0.1f));
    world.Frame(1 / 60.f);
    // One step at the start and one in the first frame. It is a hard stop because the checks below
    // mean nothing if the routine was not running.
    ASSERT_EQ(p.stepFrames.size(), 2u);
    c.end(world, owner);
    world.Frame(1 / 60.f);  // a deferred destroy lands at the end of this frame
    // Taken after the extra frame, since an owner only marked for destruction may still let its
    // routine step once more during it.
    size_t steps = p.stepFrames.size();
    EXPECT_TRUE(p.localDestroyed);
    EXPECT_TRUE(waiting.localDestroyed);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.RunningRoutineCount(), 0);
    // The parent itself is gone in the cases that destroy it or unload the scene, so the handle is
    // checked first.
    if (parentHandle) parentHandle->SetActive(true);  // coming back does not revive them
    for (int i = 0; i < 10; ++i) world.Frame(1 / 60.f);
    EXPECT_EQ(p.stepFrames.size(), steps);
    EXPECT_FALSE(waiting.finished);
  }
}

// Here the routine's own body is on the stack when its owner ends. A coroutine may only be
// destroyed while suspended, so its frame has to last until the body reaches its next wait.
TEST(Routines, RoutineEndingItsOwnOwnerIsSafe) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and reach the world
    // through World::Current().
    void (*end)(Owner*);
  };
  const Case cases[] = {
      {"destroys the object now", [](Owner* o) { World::Current().DestroyImmediate(o->gameObject()); }},
      {"destroys the component now", [](Owner* o) { World::Current().DestroyImmediate(o); }},
      {"destroys the object at frame end", [](Owner* o) { Destroy(o->gameObject()); }},
      {"deactivates the object", [](Owner* o) { o->gameObject()->SetActive(false); }},
      {"stops all its owner's routines", [](Owner* o) { o->StopAllCoroutines(); }},
  };
  struct Local {
    // Ends its owner in its second step; must never get a third.
    static Routine Run(Probe* p, Owner* owner, void (*end)(Owner*)) {
      Sentinel s{&p->localDestroyed};
      p->stepFrames.push_back(Time::frameCount());
      co_await NextFrame{};
      p->stepFrames.push_back(Time::frameCount());
      end(owner);  // the owner may be gone from here on
      // Control leaves the body for the last time here. The wait must work without the owner,
      // which two of the cases have already destroyed.
      co_await NextFrame{};
      p->stepFrames.push_back(Time::frameCount());
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Owner* owner = MakeOwner();
    Probe p;
    owner->StartCoroutine(Local::Run(&p, owner, c.end));
    for (int i = 0; i < 5; ++i) world.Frame(1 / 60.f);
    // Steps at the start and in frame 1, where the owner ends. Even a destroy put off to the end
    // of frame 1 comes before the third step, which would fall in frame 2.
    EXPECT_EQ(p.stepFrames, (std::vector<int64_t>{0, 1}));
    EXPECT_TRUE(p.localDestroyed);
    EXPECT_EQ(world.RunningRoutineCount(), 0);
  }
}

TEST(Routines, StopCoroutineStopsOnlyThatRoutine) {
  World world;
  Owner* owner = MakeOwner();
  Probe a, b;
  RoutineHandle ha = owner->StartCoroutine(Forever(&a));
  RoutineHandle hb = owner->StartCoroutine(Forever(&b));
  world.Frame(1 / 60.f);
  owner->StopCoroutine(ha);
  EXPECT_TRUE(a.localDestroyed);  // its frame is freed at once
  EXPECT_FALSE(ha.IsRunning());
  owner->StopCoroutine(ha);  // again: nothing
  for (int i = 0; i < 3; ++i) world.Frame(1 / 60.f);
  // The stopped routine keeps its entries for frames 0 and 1, while the other goes on through the
  // three later frames to frame 4.
  EXPECT_EQ(a.stepFrames, (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(b.stepFrames, (std::vector<int64_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(hb.IsRunning());
  EXPECT_EQ(world.RunningRoutineCount(), 1);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
  World world;
  LogCapture log;
  Owner* owner = MakeOwner("sleeper");
  owner->gameObject()->SetActive(false);
  Probe p;
  RoutineHandle h = owner->StartCoroutine(WaitOnce(&p, Wait::NextFrame, 0));
  // A refused start hands back an empty handle, and asking it IsRunning is still allowed.
  EXPECT_FALSE(h);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(p.stepFrames.empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Coroutine couldn't be started because the game object 'sleeper' is inactive!"), 1);
  // The refused start is not kept for later: waking the object and running a frame must not set
  // the routine going.
  owner->gameObject()->SetActive(true);
  world.Frame(1 / 60.f);
  EXPECT_TRUE(p.stepFrames.empty());
}

TEST(Routines, StartingOnAnObjectOutsideAnySceneIsRefused) {
  // Nothing would end such a routine: the object can be freed without ever joining the world.
  World world;
  LogCapture log;
  auto loose = GameObject::CreateDetached("loose");
  Owner* owner = loose->AddComponent<Owner>();
  Probe p;
  // An endless routine makes a wrongly accepted start plain to see, as it would add a step in each
  // frame below and stay in the running count.
  RoutineHandle h = owner->StartCoroutine(Forever(&p));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(p.stepFrames.empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Coroutine couldn't be started because the game object 'loose' is not in a scene!"), 1);
  // The detached object belongs to this pointer, so resetting it frees the object and its
  // component without the world taking part.
  loose.reset();
  for (int i = 0; i < 3; ++i) world.Frame(1 / 60.f);
  EXPECT_TRUE(p.stepFrames.empty());
  EXPECT_EQ(world.RunningRoutineCount(), 0);
}

TEST(Routines, ARoutineStartedFromARoutineRunsItsFirstStepAtOnce) {
  World world;
  Owner* owner = MakeOwner();
  Probe inner;
  struct Local {
    static Routine Outer(Owner* owner, Probe* inner, std::vector<std::string>* order) {
      // Waiting one frame first moves the inner start into a moment when the world is itself
      // resuming routines.
      co_await NextFrame{};
      order->push_back("outer before");
      owner->StartCoroutine(WaitOnce(inner, Wait::NextFrame, 0));
      order->push_back("outer after");
    }
  };
  std::vector<std::string> order;
  owner->StartCoroutine(Local::Outer(owner, &inner, &order));
  world.Frame(1 / 60.f);
  EXPECT_EQ(order, (std::vector<std::string>{"outer before", "outer after"}));
  // The inner routine took its first step in frame 1, inside the outer one's step. Its wait then
  // holds until frame 2, although it was started while frame 1 was still resuming routines.
  EXPECT_EQ(inner.stepFrames, std::vector<int64_t>{1});
  world.Frame(1 / 60.f);
  EXPECT_EQ(inner.stepFrames, (std::vector<int64_t>{1, 2}));
}

}  // namespace
