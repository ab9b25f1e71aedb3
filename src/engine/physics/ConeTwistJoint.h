#pragma once
// A ball joint with limits (shoulder, hip, neck): this body may swing its `axis` away from the
// rest direction within a cone and twist about it. The cone is elliptic: up to swingSpan1
// degrees when swinging toward `swingAxis` and up to swingSpan2 degrees at right angles to it;
// the twist stays within +-twistSpan degrees. All axes are in this object's local space.
#include "engine/physics/Joint.h"


class ConeTwistJoint : public Joint {
 public:
  static void Reflect(TypeBuilder<ConeTwistJoint>& t);

  Vector3 swingAxis() const { return _swingAxis; }
  void SetSwingAxis(const Vector3& axis);
  float swingSpan1() const { return _swingSpan1; }
  float swingSpan2() const { return _swingSpan2; }
  float twistSpan() const { return _twistSpan; }
  // Degrees, each clamped to 0..180.
  void SetSpans(float swingSpan1, float swingSpan2, float twistSpan);

 private:
  Quaternion LocalFrame() const override;
  void MakeConstraint(JointState& state) const override;
  Vector3 _swingAxis{0.0f, 1.0f, 0.0f};
  float _swingSpan1 = 45.0f;
  float _swingSpan2 = 45.0f;
  float _twistSpan = 20.0f;
};
