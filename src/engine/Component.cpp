/*
 * Links a component to its owning object and the current World. Name, tag and transform are read
 * from the object, while routines and enable changes are passed to the World, so those calls need
 * one to exist.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

// Leaves whichever World lists the flags say it is in, so no pointer to it stays behind.
Component::~Component() {
  if (!World::HasCurrent()) return;
  World& world = World::Current();
  if (_registered) world.Unregister(*this);
  if (_enlisted) world.Unlist(*this);
}

int Component::NewRosterId() {
  static int next = 0;
  return next++;
}

Transform& Component::transform() const {
  assert(_gameObject && "Component::transform: the component is not attached to an object");
  return _gameObject->transform();
}

const std::string& Component::name() const { return _gameObject->name; }
const std::string& Component::tag() const { return _gameObject->tag; }
bool Component::CompareTag(const std::string& t) const { return _gameObject->tag == t; }

bool Component::IsAlive() const { return Object::IsAlive() && (!_gameObject || _gameObject->IsAlive()); }

bool Component::isActiveAndEnabled() const {
  return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // The flag is already stored, so an unattached or inactive component just remembers the setting
  // and no moment runs from here.
  if (!_gameObject || !_gameObject->IsLive() || !_gameObject->activeInHierarchy()) return;
  World& world = World::Current();
  if (enabled)
    world.AwakeAndEnable(*this);
  else
    world.DisableComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return World::Current().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { World::Current().StopRoutine(handle); }

void Component::StopAllCoroutines() { World::Current().StopRoutinesOf(this); }
