/*
 * Keeps a body's settings in the component and passes them to its Bullet body through _state,
 * which is set while the body is in the physics world. OnEnable adds the body to the world;
 * OnDisable and the destructor take it out. Without _state, velocities are stored and moves go
 * straight to the transform, while forces and torques are dropped. With it, teleports act at once,
 * whereas MovePosition and MoveRotation leave a target in _state for the step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace {
// Bullet takes a mass of zero to mean a static body, so SetMass raises zero and negative masses to
// this.
constexpr float kMinMass = 1e-7f;
}

Rigidbody::Rigidbody() { JoinRoster(RosterOf<Rigidbody>()); }  // for lookups without a scan

Rigidbody::~Rigidbody() {
  // Goes through the world that holds the body; PhysicsWorld::Get would look up the current World
  // and could install a physics world just for the removal.
  if (_state) _state->world->RemoveBody(*this);
}

// Values pass through the setters, so scene data is clamped and masked like values set from code.
// Velocities are not among the fields.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Property<float>("mass", [](const Rigidbody& r) { return r.mass(); }, [](Rigidbody& r, const float& v) { r.SetMass(v); });
  t.Property<float>("drag", [](const Rigidbody& r) { return r.drag(); }, [](Rigidbody& r, const float& v) { r.SetDrag(v); });
  t.Property<float>("angularDrag", [](const Rigidbody& r) { return r.angularDrag(); },
                    [](Rigidbody& r, const float& v) { r.SetAngularDrag(v); });
  t.Property<bool>("useGravity", [](const Rigidbody& r) { return r.useGravity(); },
                   [](Rigidbody& r, const bool& v) { r.SetUseGravity(v); });
  t.Property<bool>("isKinematic", [](const Rigidbody& r) { return r.isKinematic(); },
                   [](Rigidbody& r, const bool& v) { r.SetIsKinematic(v); });
  t.Property<RigidbodyConstraints>("constraints", [](const Rigidbody& r) { return r.constraints(); },
                                   [](Rigidbody& r, const RigidbodyConstraints& v) { r.SetConstraints(v); });
}

// Get, not Find, because this body may be the first physics component in its World.
void Rigidbody::OnEnable() { PhysicsWorld::Get().impl().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (_state) _state->world->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const { return _state ? ToVec(_state->rb->getLinearVelocity()) : _velocity; }

void Rigidbody::SetVelocity(const Vector3& v) {
  if (!_state) {
    _velocity = v;
    return;
  }
  // Only a kinematic body in the world ignores the call; outside it, the value is stored above
  // whatever the kind.
  if (_isKinematic) return;
  _state->rb->setLinearVelocity(ToBt(v));
  // Bullet doesn't integrate a sleeping body, so the new velocity would have no effect without
  // waking it.
  _state->Activate();
}

Vector3 Rigidbody::angularVelocity() const {
  return _state ? ToVec(_state->rb->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!_state) {
    _angularVelocity = w;
    return;
  }
  if (_isKinematic) return;
  _state->rb->setAngularVelocity(ToBt(w));
  _state->Activate();
}

void Rigidbody::SetMass(float mass) {
  _mass = std::max(mass, kMinMass);
  if (_state) _state->ApplySettings();
}

// Negative damping would speed the body up, so it is raised to zero.
void Rigidbody::SetDrag(float drag) { _drag = std::max(drag, 0.0f); }
void Rigidbody::SetAngularDrag(float drag) { _angularDrag = std::max(drag, 0.0f); }

void Rigidbody::SetUseGravity(bool use) {
  if (_useGravity == use) return;
  _useGravity = use;
  if (_state) _state->ApplySettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  if (!_state) return;
  BodyState& b = *_state;
  // Start from where the object is now: a kinematic body may have been moved by its transform.
  btTransform pose = ObjectPose(*gameObject()) * b.offset;
  b.rb->setWorldTransform(pose);
  // Bullet works out a kinematic body's velocity from the gap between these two transforms, so
  // both are set, or the jump would count as motion.
  b.rb->setInterpolationWorldTransform(pose);
  b.syncedObjectPose = ObjectPose(*gameObject());
  // The body starts at rest in its new mode, whichever way the switch goes.
  b.rb->setLinearVelocity(btVector3(0, 0, 0));
  b.rb->setAngularVelocity(btVector3(0, 0, 0));
  b.ApplySettings();
  b.Readd();  // the broadphase filter treats kinematic and dynamic bodies differently
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  // Drops bits outside the known flags: 127 becomes 126.
  _constraints = constraints & RigidbodyConstraints::FreezeAll;
  if (_state) _state->ApplySettings();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Position flags survive both ways: FreezePositionY (4) with rotation frozen is 116, and
  // unfreezing masks it with 14, back to 4.
  SetConstraints(freeze ? (_constraints | RigidbodyConstraints::FreezeRotation)
                        : (_constraints & ~RigidbodyConstraints::FreezeRotation));
}

Vector3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::SetPosition(const Vector3& p) {
  // The transform has to move first, since ObjectPose below reads the pose from the object.
  transform().SetPosition(p);
  if (!_state) return;
  BodyState& b = *_state;
  b.Teleport(ObjectPose(*gameObject()) * b.offset);
  b.syncedObjectPose = ObjectPose(*gameObject());
  // Otherwise an earlier MovePosition would still pull the body away from here. A pending
  // MoveRotation stays in force.
  b.hasMovePosition = false;
}

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetRotation(const Quaternion& q) {
  transform().SetRotation(q);
  if (!_state) return;
  BodyState& b = *_state;
  b.Teleport(ObjectPose(*gameObject()) * b.offset);
  b.syncedObjectPose = ObjectPose(*gameObject());
  // Cancels a pending MoveRotation but keeps a pending MovePosition, the mirror of SetPosition.
  b.hasMoveRotation = false;
}

void Rigidbody::MovePosition(const Vector3& p) {
  if (!_state) {
    transform().SetPosition(p);
    return;
  }
  // Each call overwrites the target, so the last one before the step counts.
  _state->hasMovePosition = true;
  _state->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!_state) {
    transform().SetRotation(q);
    return;
  }
  _state->hasMoveRotation = true;
  _state->moveRotation = q;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!_state || _isKinematic) return;
  btRigidBody& rb = *_state->rb;
  rb.activate(true);
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 2 on mass 5
    // is applied as force 10 and yields 2 again. VelocityChange does the same with an impulse.
    case ForceMode::Acceleration: rb.applyCentralForce(f * _mass); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(f * _mass); break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!_state || _isKinematic) return;
  btRigidBody& rb = *_state->rb;
  rb.activate(true);
  btVector3 t = ToBt(torque);
  // Acceleration and velocity change go through the body's inertia, as forces do through mass.
  btMatrix3x3 inertia = rb.getInvInertiaTensorWorld();
  bool invertible = std::fabs(inertia.determinant()) > 1e-12f;
  // The matrix called inertia holds the inverse tensor, so inverting it gives the real one. If the
  // inverse tensor is 0.5 on each axis, a requested 1 becomes torque 2, which turns back into 1. A
  // singular matrix can't be inverted, and then the torque goes in unscaled.
  btVector3 scaled = invertible ? inertia.inverse() * t : t;
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Acceleration: rb.applyTorque(scaled); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.applyTorqueImpulse(scaled); break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!_state || _isKinematic) return;
  Vector3 at = position();
  float distance = Math::Distance(at, explosionPosition);
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // Measured from the true centre, not the lowered one: force 100 at distance 5 of radius 10
  // pushes with 50. A radius of zero or less means no limit and no falloff.
  float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
  // A lower apparent centre tips the push upward.
  Vector3 direction = Math::Normalized(at - (explosionPosition - Vector3(0, upwardsModifier, 0)));
  // A body exactly at the apparent centre has no direction away from it, so it is pushed straight
  // up.
  if (Math::SqrMagnitude(direction) == 0) direction = Math::Up;
  AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
  if (!_state || _isKinematic) return;
  btRigidBody& rb = *_state->rb;
  // Clearing the velocities keeps the body from resuming its old motion when it wakes.
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  // The forced call is needed because Bullet's plain setActivationState leaves a body with
  // deactivation disabled as it is.
  rb.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (_state) _state->Activate();
}

bool Rigidbody::IsSleeping() const {
  // False for a body outside the world and for a kinematic one, whatever Bullet's own state says.
  return _state && !_isKinematic && _state->rb->getActivationState() == ISLAND_SLEEPING;
}
