#pragma once
// A hinge (elbow, knee, door): the bodies turn about `axis` through `anchor` only, within
// [minAngle, maxAngle] degrees of the rest pose when useLimits is set. Positive angles turn
// this body about the axis by the right-hand rule relative to the connected one.
#include "engine/physics/Joint.h"


class HingeJoint : public Joint {
 public:
  static void Reflect(TypeBuilder<HingeJoint>& t);

  bool useLimits() const { return _useLimits; }
  void SetUseLimits(bool use);
  float minAngle() const { return _minAngle; }
  float maxAngle() const { return _maxAngle; }
  // Degrees; a reversed pair is swapped.
  void SetLimits(float minAngle, float maxAngle);

  // This body's turn about the axis from the rest pose, degrees (0 while not linked).
  float angle() const;

 private:
  Quaternion LocalFrame() const override;
  void MakeConstraint(JointState& state) const override;
  bool _useLimits = false;
  float _minAngle = -45.0f;
  float _maxAngle = 45.0f;
};
