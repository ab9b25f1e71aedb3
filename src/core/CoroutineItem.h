#pragma once
// One timed routine bound to its owner component: started now or later, stoppable, and ended
// by the engine with its owner.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

// Makes a fresh run of a routine. A coroutine object runs once and cannot be copied, so an item
// keeps the recipe: copies of an item can each be started.
using RoutineFactory = std::function<Routine()>;

class CoroutineItem {
 public:
  // Keeps owner and routine; starts at once when `start` is set.
  CoroutineItem(Component* owner, RoutineFactory routine, bool start);
  // Takes owner and routine of `other`; its running handle is not shared.
  CoroutineItem(const CoroutineItem& other, bool start);
  CoroutineItem(const CoroutineItem&) = default;
  CoroutineItem(CoroutineItem&&) = default;
  CoroutineItem& operator=(const CoroutineItem&) = default;
  CoroutineItem& operator=(CoroutineItem&&) = default;
  virtual ~CoroutineItem() = default;

  // Starts the routine on its owner and keeps the running handle.
  virtual void Start();
  // Stops the routine if it was started and its owner still exists.
  void Stop();
  // The running handle; empty before Start (or when the owner was inactive).
  const RoutineHandle& Coroutine() const { return _coroutine; }

  Handle<Component> owner;
  RoutineFactory routine;

 private:
  RoutineHandle _coroutine;
};
