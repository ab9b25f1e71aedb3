#pragma once
// A box of `size` around `center`, both in the object's local space (scaled with the object).
#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<BoxCollider>& t);

  Vector3 center() const { return _center; }
  void SetCenter(const Vector3& c);
  Vector3 size() const { return _size; }
  void SetSize(const Vector3& s);

  Bounds bounds() const override;
  Vector3 ClosestPoint(const Vector3& position) const override;

 private:
  void Bake(ShapeBake& out, const Vector3& scale) const override;
  Vector3 _center{0.0f};
  Vector3 _size{1.0f};
};
