#pragma once
// Base of the collider shapes. A collider is part of the body found on its object or its
// nearest ancestor (attachedRigidbody); without one it is static and follows its object's
// transform when game code moves it. Triggers report overlaps and never push. The contact
// moments (OnTriggerEnter/Exit, OnCollisionEnter/Exit) go to the components of the collider's
// object and, when it differs, of its body's object.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Bounds.h"

template <class T>
class TypeBuilder;
class Rigidbody;
struct ColliderState;
struct ShapeBake;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  // Surface friction (0..1, combined with the other party's) and bounciness (0..1).
  float friction() const { return _friction; }
  void SetFriction(float friction);
  float bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // The largest size (a box's side, a radius, a height) and offset a file may give a collider:
  // a radius of a million already slows every step tenfold. Our largest box is 32 wide.
  static constexpr float kMaxFileSize = 1000.0f;

  // The body on this object or its nearest ancestor, or null.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  virtual Bounds bounds() const = 0;
  // The point of the shape closest to `position` (position itself when inside a solid shape).
  virtual Vector3 ClosestPoint(const Vector3& position) const = 0;
  Vector3 ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }
  // Whether the collider takes part in the physics world now (enabled, on an active object).
  bool IsInSimulation() const { return _state != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape changed: the physics world rebuilds it before the next step.
  void MarkShapeDirty();
  template <class T>
  static void ReflectCommon(TypeBuilder<T>& t);

 private:
  friend class PhysicsWorld;
  friend struct ColliderState;
  // Builds the physics shape for an object of world scale `scale` (engine internals).
  virtual void Bake(ShapeBake& out, const Vector3& scale) const = 0;
  // Whether the shape's source changed since the last bake without a setter (mesh edits).
  virtual bool SourceChanged() const { return false; }

  bool _isTrigger = false;
  float _friction = 0.6f;
  float _bounciness = 0.0f;
  std::unique_ptr<ColliderState> _state;  // the collider in the physics world, while it is in it
};

template <class T>
void Collider::ReflectCommon(TypeBuilder<T>& t) {
  t.template Property<bool>(
      "isTrigger", [](const T& c) { return c.isTrigger(); }, [](T& c, const bool& v) { c.SetIsTrigger(v); });
  t.template Property<float>(
      "friction", [](const T& c) { return c.friction(); }, [](T& c, const float& v) { c.SetFriction(v); });
  t.template Property<float>(
      "bounciness", [](const T& c) { return c.bounciness(); }, [](T& c, const float& v) { c.SetBounciness(v); });
}
