/*
 * Ties a routine recipe to an owner component. Start calls the recipe for a fresh run and keeps
 * its handle, which Stop later hands back to the owner.
 */
#include "core/CoroutineItem.h"

#include <cassert>

CoroutineItem::CoroutineItem(Component* owner_, RoutineFactory routine_, bool start)
    : owner(owner_), routine(std::move(routine_)) {
  // During construction this virtual call runs CoroutineItem's own Start, not an override in a
  // derived class.
  if (start) Start();
}

CoroutineItem::CoroutineItem(const CoroutineItem& other, bool start) : owner(other.owner), routine(other.routine) {
  if (start) Start();
}

void CoroutineItem::Start() {
  assert(owner && "CoroutineItem::Start: the owner component is gone; start routines on a live component");
  assert(routine && "CoroutineItem::Start: no routine given");
  _coroutine = owner->StartCoroutine(routine());
}

void CoroutineItem::Stop() {
  if (!_coroutine || !owner) return;
  owner->StopCoroutine(_coroutine);
}
