// Timed routines on an owner: when steps run, what they pass, and that they die with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoroutineTemplate.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {
constexpr float kStep = 1.0f / 60.0f;

// One call of the action: the frame it came in and the value passed. Frame 0 means inside the
// starting call, before any frame has run.
struct Call {
  int frame;
  float value;
};

class RoutineTest : public ::testing::Test {
 public:
  RoutineTest() {
    world.CreateScene("Level");
    object = GameObject::Create("Owner");
    owner = object->AddComponent<Component>();
  }
  // Runs n frames; `frame` counts the frames run so far (0 before the first).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the frame runs, so that a call made during the first frame is recorded as
      // 1.
      ++frame;
      world.Frame(kStep);
    }
  }
  // Reads `frame` through `this` when it is called, not when it is made, so one recorder serves a
  // whole routine.
  std::function<void(float)> Record() {
    return [this](float v) { calls.push_back({frame, v}); };
  }
  std::function<void()> RecordEnd() {
    return [this] { endFrames.push_back(frame); };
  }

  World world;
  GameObject* object = nullptr;
  Component* owner = nullptr;
  int frame = 0;
  std::vector<Call> calls;
  std::vector<int> endFrames;
};

TEST_F(RoutineTest, WaitAndDoRunsInTheFrameItsTimeIsReachedAndNeverAtOnce) {
  struct Case {
    float time;
    int frame;
  };
  // Times of 0 and below still wait for the next frame; 0.1 s and 0.5 s end after 6 and 30 steps.
  for (Case c : {Case{0.0f, 1}, Case{-1.0f, 1}, Case{0.1f, 6}, Case{0.5f, 30}}) {
    SCOPED_TRACE("time " + std::to_string(c.time));
    std::vector<int> ran;
    // The frame counter runs on from case to case, so frames are measured from the start of each.
    int start = frame;
    CoroutineTemplate::WaitAndDoCoroutine(owner, c.time, [&] { ran.push_back(frame - start); });
    EXPECT_TRUE(ran.empty()) << "the action must not run inside the starting call";
    // Three frames more than needed, so that a second run would show up as well.
    Frames(c.frame + 3);
    EXPECT_EQ(ran, std::vector<int>{c.frame});
  }
}

TEST_F(RoutineTest, DoAfterNextFrameRunsOnceInTheNextFrame) {
  std::vector<int> ran;
  CoroutineTemplate::DoAfterNextFrameCoroutine(owner, [&] { ran.push_back(frame); });
  EXPECT_TRUE(ran.empty());
  Frames(4);
  EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(RoutineTest, LerpStartsAtFromRisesEachFrameAndEndsExactlyOnToWithOnEnd) {
  CoroutineTemplate::LerpCoroutine(owner, 0.2f, 0.3f, 1.0f, Record(), RecordEnd());
  // The first value is delivered inside the starting call, without waiting for a frame.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].frame, 0);
  EXPECT_EQ(calls[0].value, 0.3f);

  Frames(20);
  // 0.2 s at 1/60 s a frame is reached in frame 12: one call per frame 0..12.
  ASSERT_EQ(calls.size(), 13u);
  for (size_t i = 1; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].frame, static_cast<int>(i));
    EXPECT_GT(calls[i].value, calls[i - 1].value) << "frame " << i;
  }
  const float from = 0.3f, to = 1.0f;
  // Compared exactly, and so written as the same float sum: 0.3 + (1.0 - 0.3) may be rounded to
  // something other than 1.0.
  EXPECT_EQ(calls.back().value, from + (to - from) * 1.0f);
  EXPECT_EQ(endFrames, std::vector<int>{12});
}

// The start value 2 is never passed when there is no time to move: the one call gets 5, and onEnd
// follows before LerpCoroutine returns.
TEST_F(RoutineTest, LerpOfNoLengthCallsOnceWithTheEndValueAndEndsAtOnce) {
  for (float time : {0.0f, -0.5f}) {
    SCOPED_TRACE(time);
    calls.clear();
    endFrames.clear();
    CoroutineTemplate::LerpCoroutine(owner, time, 2.0f, 5.0f, Record(), RecordEnd());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, 5.0f);
    EXPECT_EQ(endFrames, std::vector<int>{frame}) << "onEnd must run inside the starting call";
    Frames(5);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(endFrames.size(), 1u);
  }
}

TEST_F(RoutineTest, LerpValuesAreNotClampedToTheCurveRange) {
  CoroutineTemplate::Settings settings;
  settings.curve = AnimationCurve::Linear(0, 0, 1, 2);  // overshoots to twice the span
  CoroutineTemplate::LerpCoroutine(owner, 0.1f, 0.0f, 10.0f, Record(), nullptr, settings);
  Frames(10);
  ASSERT_FALSE(calls.empty());
  // The curve ends at 2, so the last value is 0 + 10 * 2 = 20; a clamped one would stop at 10.
  EXPECT_EQ(calls.back().value, 20.0f);
}

TEST_F(RoutineTest, EndingTheOwnerStopsTheRoutineWithoutFurtherCallsOrOnEnd) {
  struct Case {
    const char* name;
    // Gets both the fixture and the item, since some endings act on the object or its owner and
    // one on the item itself.
    std::function<void(RoutineTest&, CoroutineItem&)> end;
  };
  const std::vector<Case> cases = {
      {"deactivate the object", [](RoutineTest& t, CoroutineItem&) { t.object->SetActive(false); }},
      {"deactivate the parent",
       [](RoutineTest& t, CoroutineItem&) { t.object->transform().parent()->gameObject()->SetActive(false); }},
      {"destroy the object", [](RoutineTest& t, CoroutineItem&) { Destroy(t.object); }},
      {"destroy the parent",
       [](RoutineTest& t, CoroutineItem&) { Destroy(t.object->transform().parent()->gameObject()); }},
      {"destroy the component", [](RoutineTest& t, CoroutineItem&) { Destroy(t.owner); }},
      {"destroy the object now", [](RoutineTest& t, CoroutineItem&) { t.world.DestroyImmediate(t.object); }},
      {"stop all routines of the owner", [](RoutineTest& t, CoroutineItem&) { t.owner->StopAllCoroutines(); }},
      {"stop the item", [](RoutineTest&, CoroutineItem& item) { item.Stop(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Several endings free the object or its parent. The handles can still be asked afterwards
    // whether their target exists, which the raw pointers `object` and `owner` cannot.
    Handle<GameObject> parent = GameObject::Create("Parent");
    object = GameObject::Create("Owner");
    object->transform().SetParent(&parent->transform());
    Handle<GameObject> self = object;
    owner = object->AddComponent<Component>();
    calls.clear();
    endFrames.clear();

    CoroutineItem item = CoroutineTemplate::LerpCoroutine(owner, 0.5f, 0.0f, 1.0f, Record(), RecordEnd());
    Frames(3);
    // One call at the start and one in each of the three frames.
    ASSERT_EQ(calls.size(), 4u);
    c.end(*this, item);
    // A full second, well beyond the 30 frames the fade takes, so a routine still alive would have
    // gone on and called onEnd.
    Frames(60);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(endFrames.empty());
    EXPECT_FALSE(item.Coroutine().IsRunning());
    // True only after the two endings that deactivate: the others leave the object either
    // destroyed or still active.
    if (self.IsAlive() && !self->activeInHierarchy()) {
      self->SetActive(true);  // coming back does not revive the routine
      parent->SetActive(true);
      Frames(60);
      EXPECT_EQ(calls.size(), 4u);
    }
    // Already gone if the ending destroyed the parent; otherwise cleared away before the next case
    // makes its own.
    if (parent) world.DestroyImmediate(parent.Get());
  }
}

TEST_F(RoutineTest, LastValueThatEndsTheOwnerGetsNoOnEnd) {
  // A fade whose last value hides or stops its own owner: the routine is over from that moment,
  // although onEnd would follow in the same step.
  struct Ending {
    const char* name;
    void (*end)(Component*);
  };
  const Ending endings[] = {
      {"deactivates the object", [](Component* o) { o->gameObject()->SetActive(false); }},
      {"destroys the object", [](Component* o) { Destroy(o->gameObject()); }},
      {"stops the owner's routines", [](Component* o) { o->StopAllCoroutines(); }},
  };
  struct Shape {
    const char* name;
    float time;
    bool pingPong;
    // The value at which the action ends the owner: 1 on a forward fade, but 0 for ping-pong,
    // which comes back to its start.
    float lastValue;
  };
  const Shape shapes[] = {{"forward", 0.05f, false, 1.0f}, {"no length", 0.0f, false, 1.0f},
                          {"ping-pong", 0.05f, true, 0.0f}};
  for (const Ending& e : endings)
    for (const Shape& s : shapes) {
      SCOPED_TRACE(std::string(e.name) + ", " + s.name);
      object = GameObject::Create("Owner");
      Handle<GameObject> made = object;  // the "destroys" ending frees the object before the cleanup
      owner = object->AddComponent<Component>();
      calls.clear();
      endFrames.clear();
      CoroutineTemplate::Settings settings;
      settings.pingPong = s.pingPong;
      Component* self = owner;
      bool ended = false;
      auto action = [&, self, s](float v) {
        calls.push_back({frame, v});
        // Ping-pong also begins at 0, its last value, so its first call is let through and the
        // ending waits for the return. `ended` keeps the ending from being carried out twice.
        if (ended || v != s.lastValue || (s.pingPong && calls.size() == 1)) return;
        ended = true;
        e.end(self);
      };
      // For the shape without length the whole fade happens inside this call, so onEnd has to be
      // held back here too and not just in later frames.
      CoroutineTemplate::LerpCoroutine(owner, s.time, 0.0f, 1.0f, action, RecordEnd(), settings);
      Frames(20);
      EXPECT_TRUE(ended);
      EXPECT_TRUE(endFrames.empty());
      if (made) world.DestroyImmediate(made.Get());
    }
}

// A component that destroys another object from its Update, before that frame's routines run.
class DestroyerOnUpdate : public Component {
 public:
  GameObject* victim = nullptr;  // not owned
  void Update() override {
    // The pointer is dropped right after the request, so the next Update does not touch an object
    // that has been freed meanwhile.
    if (victim) Destroy(victim);
    victim = nullptr;
  }
};

TEST_F(RoutineTest, DestroyRequestedDuringTheFrameStopsTheRoutineBeforeItsNextStep) {
  CoroutineTemplate::LerpCoroutine(owner, 0.5f, 0.0f, 1.0f, Record(), RecordEnd());
  auto* destroyer = GameObject::Create("Destroyer")->AddComponent<DestroyerOnUpdate>();
  Frames(2);
  ASSERT_EQ(calls.size(), 3u);
  destroyer->victim = object;
  // Update asks for the destruction, then the routines of the same frame get their turn. The fade
  // must already be skipped there, so the count stays at the 3 calls from the start and two
  // frames.
  Frames(1);
  EXPECT_EQ(calls.size(), 3u) << "a routine of an object being destroyed ran another step";
  EXPECT_TRUE(endFrames.empty());
}

TEST_F(RoutineTest, PingPongRunsUpThenDownToFromAndEndsThere) {
  CoroutineTemplate::Settings settings;
  settings.pingPong = true;
  // 0.055 s: four frames up (0..3), the top at frame 4, three frames down, from at frame 8.
  CoroutineTemplate::LerpCoroutine(owner, 0.055f, 0.0f, 1.0f, Record(), RecordEnd(), settings);
  Frames(15);
  ASSERT_EQ(calls.size(), 9u);
  // One call per frame also means that the top value is passed once, not once for each leg.
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].frame, static_cast<int>(i));
  for (size_t i = 1; i <= 4; ++i) EXPECT_GT(calls[i].value, calls[i - 1].value) << i;
  EXPECT_EQ(calls[4].value, 1.0f);
  for (size_t i = 5; i <= 8; ++i) EXPECT_LT(calls[i].value, calls[i - 1].value) << i;
  EXPECT_EQ(calls[8].value, 0.0f);
  EXPECT_EQ(endFrames, std::vector<int>{8});
}

TEST_F(RoutineTest, RepeatWaitsTheIntervalAfterEachCycleAndCallsOnEndEachTime) {
  CoroutineTemplate::Settings settings;
  settings.repeat = true;
  settings.interval = 0.09f;  // 5.4 frames: the next cycle starts 6 frames after an end
  CoroutineTemplate::LerpCoroutine(owner, 0.055f, 0.0f, 1.0f, Record(), RecordEnd(), settings);
  // A cycle lasts 4 frames and the pause 6, so starts fall 10 frames apart. Frame 30 just catches
  // the fourth start, whose end would come at 34.
  Frames(30);
  EXPECT_EQ(endFrames, (std::vector<int>{4, 14, 24}));
  std::vector<int> cycleStarts;
  // Each cycle rises from 0 to 1, so the value 0 marks its start.
  for (auto& c : calls)
    if (c.value == 0.0f) cycleStarts.push_back(c.frame);
  EXPECT_EQ(cycleStarts, (std::vector<int>{0, 10, 20, 30}));
  for (auto& c : calls) EXPECT_FALSE(c.frame > 4 && c.frame < 10) << "called during the interval, frame " << c.frame;
}

// The first cycle ends inside the starting call. The next ones must each wait for a frame, or the
// repeat would loop for ever without returning.
TEST_F(RoutineTest, RepeatWithNoLengthRunsOneCyclePerFrameInsteadOfSpinning) {
  CoroutineTemplate::Settings settings;
  settings.repeat = true;
  CoroutineTemplate::LerpCoroutine(owner, 0.0f, 0.0f, 1.0f, Record(), RecordEnd(), settings);
  EXPECT_EQ(endFrames, std::vector<int>{0});
  Frames(3);
  EXPECT_EQ(endFrames, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, DelayWaitsBeforeTheFirstCycleWithAnOptionalCallFirst) {
  for (bool invokeOnce : {false, true}) {
    SCOPED_TRACE(invokeOnce);
    calls.clear();
    endFrames.clear();
    int start = frame;
    CoroutineTemplate::Settings settings;
    settings.delay = 0.09f;  // the cycle starts in the 6th frame
    settings.invokeOnceBeforeDelay = invokeOnce;
    // 0.09 s is 5.4 frames, so the cycle begins in frame 6, and its 0.055 s end 4 frames later, in
    // frame 10.
    CoroutineTemplate::LerpCoroutine(owner, 0.055f, 4.0f, 8.0f, Record(), RecordEnd(), settings);
    Frames(15);
    std::vector<int> frames;
    for (auto& c : calls) frames.push_back(c.frame - start);
    std::vector<int> expected = {6, 7, 8, 9, 10};
    // The early call comes in frame 0 with the start value 4, so the check of the first value
    // below holds with and without it.
    if (invokeOnce) expected.insert(expected.begin(), 0);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(calls.front().value, 4.0f);
    EXPECT_EQ(calls.back().value, 8.0f);
    ASSERT_EQ(endFrames.size(), 1u);
    EXPECT_EQ(endFrames[0] - start, 10);
  }
}

TEST_F(RoutineTest, EaseInOutCurveMapsEndsAndMiddleAndLeavesLinearShape) {
  AnimationCurve linear = CoroutineTemplate::LinearCurve();
  AnimationCurve ease = CoroutineTemplate::EaseInOutCurve();
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.25f), 0.25f);  // slow start
  EXPECT_GT(ease.Evaluate(0.75f), 0.75f);  // slow end
  // The ends are compared exactly, unlike the middle: a rounding error there would keep a fade
  // from landing on its target.
  for (auto* c : {&linear, &ease}) {
    EXPECT_EQ(c->Evaluate(0.0f), 0.0f);
    EXPECT_EQ(c->Evaluate(1.0f), 1.0f);
  }
}

TEST_F(RoutineTest, ItemStartsOnlyWhenAskedAndCopiesStartIndependently) {
  std::vector<int> ran;
  // Called once for each start, so every run gets a routine of its own and the item and its copy
  // do not share progress.
  RoutineFactory once = [&ran] {
    // A routine taking its state by value; this lambda only builds it.
    struct Steps {
      // A static function, because a coroutine copies its parameters into its own frame. The
      // captures of a lambda stay in the lambda object, which may be gone when the routine
      // resumes.
      static Routine Run(std::vector<int>* out) {
        out->push_back(0);
        co_await NextFrame{};
        out->push_back(1);
      }
    };
    return Steps::Run(&ran);
  };
  // The last argument, false, holds the start back until Start is called.
  CoroutineItem item(owner, once, false);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(item.Coroutine());
  item.Stop();  // never started: nothing to stop

  item.Start();
  EXPECT_EQ(ran, std::vector<int>{0}) << "the first step runs inside Start";
  EXPECT_TRUE(item.Coroutine().IsRunning());

  CoroutineItem copy(item, false);
  EXPECT_EQ(copy.owner, item.owner);
  EXPECT_FALSE(copy.Coroutine()) << "a copy is not started";
  copy.Start();
  EXPECT_EQ(ran, (std::vector<int>{0, 0}));
  // Stops the first run between its two steps, so the single 1 below can only come from the copy.
  item.Stop();
  Frames(2);
  EXPECT_EQ(ran, (std::vector<int>{0, 0, 1})) << "stopping one run leaves the other";
}

TEST_F(RoutineTest, StartingOnAnInactiveOwnerRunsNothingAndLeavesAnEmptyHandle) {
  LogCapture log;
  object->SetActive(false);
  CoroutineItem item = CoroutineTemplate::LerpCoroutine(owner, 0.1f, 0.0f, 1.0f, Record(), RecordEnd());
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(item.Coroutine());
  // The refused start is reported as one warning and not as an error.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  // The item holds an empty handle, and stopping it must do nothing.
  item.Stop();
  // A refused start is not kept for later: waking the owner brings no calls.
  object->SetActive(true);
  Frames(10);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(endFrames.empty());
}
}  // namespace
