#pragma once
// Timed routines as C++20 coroutines. A function returning Routine is a routine; it is started
// on an owner component (Component::StartCoroutine) and waits with co_await:
//   co_await NextFrame{};                 resume in the next frame's update
//   co_await WaitForSeconds{0.5f};        resume once 0.5 s of game time has passed (never the same frame)
//   co_await WaitForSecondsRealtime{1};   the same on unscaled time
//   co_await WaitForFixedUpdate{};        resume after the next physics step
//   co_await EndIfStopped{};              end here if this step's callbacks stopped the routine
// Parameters are copied into the routine; do not write a routine as a capturing lambda, whose
// captures die with the lambda object.
#include <cstdint>
#include <memory>

#include "engine/Compat.h"

enum class RoutineWait { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double deadline = 0.0;     // game or real time at which a timed wait ends
    int64_t suspendedFrame = -1;
    bool stopped = false;      // stopped while inside a step; see EndIfStopped
    Routine get_return_object() { return Routine(compat::coroutine_handle<promise_type>::from_promise(*this)); }
    compat::suspend_always initial_suspend() noexcept { return {}; }
    compat::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using HandleType = compat::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : _handle(h) {}
  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  HandleType Release() {
    HandleType h = _handle;
    _handle = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(_handle); }

 private:
  HandleType _handle;
};

// Where a started routine stands; held by the scheduler, observed by RoutineHandle.
struct RoutineState {
  Routine::HandleType coroutine;
  const class Component* owner = nullptr;  // not owned; the routine dies with it
  bool running = false;                    // inside a resume right now
  bool finished = false;                   // ended or stopped
};

// A handle of one started routine; empty when the routine was never started.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
  bool IsRunning() const {
    auto s = _state.lock();
    return s && !s->finished;
  }
  std::shared_ptr<RoutineState> State() const { return _state.lock(); }
  explicit operator bool() const { return !_state.expired(); }

 private:
  std::weak_ptr<RoutineState> _state;
};

double RoutineGameTime();
double RoutineRealTime();
int64_t RoutineFrame();

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const noexcept {
    h.promise().wait = RoutineWait::NextFrame;
    h.promise().suspendedFrame = RoutineFrame();
  }
  void await_resume() const noexcept {}
};
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const noexcept {
    h.promise().wait = RoutineWait::Seconds;
    h.promise().deadline = RoutineGameTime() + seconds;
    h.promise().suspendedFrame = RoutineFrame();
  }
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const noexcept {
    h.promise().wait = RoutineWait::SecondsRealtime;
    h.promise().deadline = RoutineRealTime() + seconds;
    h.promise().suspendedFrame = RoutineFrame();
  }
  void await_resume() const noexcept {}
};
// Ends the routine right here when it was stopped during the current step (a callback ended its
// owner); otherwise goes on at once. Put it between callbacks that share one step.
struct EndIfStopped {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::HandleType h) const noexcept { return h.promise().stopped; }
  void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const noexcept {
    h.promise().wait = RoutineWait::FixedUpdate;
    h.promise().suspendedFrame = RoutineFrame();
  }
  void await_resume() const noexcept {}
};
