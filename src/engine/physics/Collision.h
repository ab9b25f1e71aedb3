#pragma once
// The record of one contact between two colliders, as handed to OnCollisionEnter/Exit. Every
// pointer is the other party's, not owned, and valid while the report is being delivered.
#include <vector>

#include "engine/Math.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0.0f};   // world position of the contact
  Vector3 normal{0.0f};  // world normal, pointing from the other collider toward this one
  float separation = 0;  // negative while penetrating
  Collider* thisCollider = nullptr;   // not owned
  Collider* otherCollider = nullptr;  // not owned
};

struct Collision {
  Collider* collider = nullptr;      // the other collider; not owned
  GameObject* gameObject = nullptr;  // the other body's object, or the other collider's when it has no body
  Rigidbody* rigidbody = nullptr;    // the other collider's body, or null; not owned
  Transform* transform = nullptr;    // gameObject's transform
  Vector3 impulse{0.0f};             // total impulse the solver applied to this pair in the step
  Vector3 relativeVelocity{0.0f};    // velocity of the other party relative to this one
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};
