#pragma once
// A sphere of `radius` around `center` (local space; the radius scales with the largest axis).
#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<SphereCollider>& t);

  Vector3 center() const { return _center; }
  void SetCenter(const Vector3& c);
  float radius() const { return _radius; }
  void SetRadius(float r);

  Bounds bounds() const override;
  Vector3 ClosestPoint(const Vector3& position) const override;

 private:
  void Bake(ShapeBake& out, const Vector3& scale) const override;
  Vector3 _center{0.0f};
  float _radius = 0.5f;
};
