// The routine scheduler: World's side of timed routines, and the clocks their waits read.
#include <exception>

#include "engine/Log.h"
#include "engine/World.h"

// Runs one step, up to the next co_await that suspends or to the end. The frame is destroyed only
// here after the step returns, because a coroutine stopped from inside its own step is still
// executing. final_suspend keeps an ended frame alive, so done() can be asked and destroy() is
// required.
void World::Resume(const std::shared_ptr<RoutineState>& state) {
  state->running = true;
  state->coroutine.resume();
  state->running = false;
  if (state->coroutine.done() || state->finished) {
    state->finished = true;
    state->coroutine.destroy();
    state->coroutine = {};
  }
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  assert(owner && routine.Valid() && "StartCoroutine: needs an owner and a routine");
  // An object outside every scene could be freed without anything ending the routine.
  if (owner->gameObject() && !owner->gameObject()->IsLive()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" + owner->gameObject()->name +
                      "' is not in a scene!");
    return {};
  }
  if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy() || !owner->IsAlive()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                      (owner->gameObject() ? owner->gameObject()->name : std::string("?")) + "' is inactive!");
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  // Release empties `routine`, whose destructor would otherwise destroy the frame. On the refused
  // paths above it still owns the frame and frees it.
  state->coroutine = routine.Release();
  state->owner = owner;
  // Listed before the first step, so StopRoutinesOf called during that step finds it.
  _routines.push_back(state);
  Resume(state);  // the first step runs at once
  return RoutineHandle(state);
}

void World::StopRoutine(const RoutineHandle& handle) {
  auto state = handle.State();
  if (!state || state->finished) return;
  state->finished = true;
  // Makes a later EndIfStopped in the same step suspend instead of going on; Resume then frees the
  // frame.
  if (state->coroutine) state->coroutine.promise().stopped = true;
  // A routine stopping itself is freed once it suspends (see Resume).
  if (!state->running && state->coroutine) {
    state->coroutine.destroy();
    state->coroutine = {};
  }
}

// Stopped entries stay in _routines until ResumeRoutines removes them.
void World::StopRoutinesOf(const Component* owner) {
  for (auto& r : _routines)
    if (r->owner == owner && !r->finished) StopRoutine(RoutineHandle(r));
}

int World::RunningRoutineCount() const {
  int n = 0;
  for (auto& r : _routines) n += !r->finished;
  return n;
}

void World::ResumeRoutines(bool fixedStep) {
  // A step may start routines and so grow _routines, which would invalidate iteration over it.
  // Those newcomers are not resumed in this pass.
  auto snapshot = _routines;
  for (auto& r : snapshot) {
    if (r->finished || r->running || !r->coroutine) continue;
    auto& p = r->coroutine.promise();
    bool due = false;
    switch (p.wait) {
      case RoutineWait::NextFrame: due = !fixedStep && time.frameCount > p.suspendedFrame; break;
      // A 0.5 s wait begun at time 2.0 in frame 10 has deadline 2.5 and ends in the first later
      // frame that reaches it; even a zero wait skips frame 10. The 1e-9 absorbs rounding in the
      // summed times.
      case RoutineWait::Seconds: due = !fixedStep && time.frameCount > p.suspendedFrame && time.time >= p.deadline - 1e-9; break;
      case RoutineWait::SecondsRealtime:
        due = !fixedStep && time.frameCount > p.suspendedFrame && time.unscaledTime >= p.deadline - 1e-9;
        break;
      // The frame number is not tested, so a routine can resume in the frame in which it
      // suspended.
      case RoutineWait::FixedUpdate: due = fixedStep; break;
      case RoutineWait::None: due = !fixedStep; break;
    }
    if (due) Resume(r);
  }
  // An entry stopped but still inside its step is kept for a later pass.
  std::erase_if(_routines, [](auto& r) { return r->finished && !r->running; });
}

double RoutineGameTime() { return World::Current().time.time; }
double RoutineRealTime() { return World::Current().time.unscaledTime; }
int64_t RoutineFrame() { return World::Current().time.frameCount; }

void Routine::promise_type::unhandled_exception() {
  Debug::LogError("A timed routine threw an exception; routines must not throw");
  std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

