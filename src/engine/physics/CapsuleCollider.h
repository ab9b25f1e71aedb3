#pragma once
// A capsule around `center` along local axis `direction` (0 = x, 1 = y, 2 = z): `height` end to
// end including the two half-spheres of `radius`. A height below twice the radius is a sphere.
#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<CapsuleCollider>& t);

  Vector3 center() const { return _center; }
  void SetCenter(const Vector3& c);
  float radius() const { return _radius; }
  void SetRadius(float r);
  float height() const { return _height; }
  void SetHeight(float h);
  int direction() const { return _direction; }
  void SetDirection(int axis);

  Bounds bounds() const override;
  Vector3 ClosestPoint(const Vector3& position) const override;
  // The world centres of the two end half-spheres, and the world radius.
  void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;

 private:
  void Bake(ShapeBake& out, const Vector3& scale) const override;
  Vector3 _center{0.0f};
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};
