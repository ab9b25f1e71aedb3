/*
 * Ties a collider to the physics world for as long as it is enabled. Setters store their value
 * and, while _state exists, raise a flag there instead of touching the simulation at once; without
 * _state the stored value is all that changes.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

Collider::Collider() = default;

Collider::~Collider() {
  // OnDisable normally took it out already; never report from a destructor.
  if (_state) _state->world->RemoveCollider(*this, false);
}

void Collider::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  if (_state) _state->world->structureDirty = true;
}

void Collider::SetFriction(float friction) {
  _friction = Math::Clamp01(friction);
  if (_state) _state->materialDirty = true;
}

void Collider::SetBounciness(float bounciness) {
  _bounciness = Math::Clamp01(bounciness);
  if (_state) _state->materialDirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object. A disabled body is passed over, so an enabled one further
  // up can still be found.
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (Rigidbody* r = o->GetComponent<Rigidbody>(); r && r->enabled()) return r;
  return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().impl().AddCollider(*this); }

void Collider::OnDisable() {
  if (_state) _state->world->RemoveCollider(*this, true);
}

void Collider::MarkShapeDirty() {
  if (_state) _state->shapeDirty = true;
}
