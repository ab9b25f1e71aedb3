#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the parent link.
// A Transform is part of its GameObject; the GameObject owns its children.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : _gameObject(owner) {}

  GameObject* gameObject() const { return _gameObject; }

  // Local pose.
  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    WorldPoseChanged();
  }
  Quaternion localRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& q) {
    _localRotation = q;
    WorldPoseChanged();
  }
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s) {
    _localScale = s;
    WorldPoseChanged();
  }
  Vector3 localEulerAngles() const { return Math::EulerAngles(_localRotation); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Math::Euler(e)); }

  // World pose.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Math::Euler(e)); }
  // World scale, ignoring any skew from rotated parents.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * Math::Forward; }
  Vector3 right() const { return rotation() * Math::Right; }
  Vector3 up() const { return rotation() * Math::Up; }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const { return Math::MultiplyPoint(localToWorldMatrix(), p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Math::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return Math::MultiplyVector(localToWorldMatrix(), v); }
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  // Rotates by Euler angles in degrees, around local axes.
  void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(_localRotation * Math::Euler(eulerDegrees)); }
  void LookAt(const Vector3& worldTarget, const Vector3& up = Math::Up);

  // Hierarchy.
  Transform* parent() const;
  // Moves this object under `parent` (null: a root of its scene). With worldPositionStays the
  // world pose is kept; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // The direct child with this name, or null.
  Transform* Find(const std::string& name) const;
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;

  // Counts the changes that may have moved this transform in the world (its own local pose, an
  // ancestor's, a new parent). Equal counts between two reads of position and rotation mean
  // neither changed, so a reader can skip comparing them.
  uint32_t worldPoseVersion() const { return _worldPoseVersion; }

 private:
  friend class GameObject;
  // The world pose is cached: each part is computed from the parent's cached part exactly as it
  // would be from scratch, and forgotten here and below when a local pose or a parent changes.
  // A part is only ever cached while the parent's parts it is made from are, so forgetting can
  // stop at a transform that holds none.
  enum CachedPart : uint8_t { kMatrix = 1, kPosition = 2, kRotation = 4, kScale = 8 };
  void WorldPoseChanged();
  void Forget();

  GameObject* _gameObject;  // the owner of this transform
  Vector3 _localPosition{0.0f};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1.0f};
  mutable uint8_t _cached = 0;  // CachedPart bits
  uint32_t _worldPoseVersion = 0;
  mutable Matrix4x4 _localToWorld{1.0f};
  mutable Vector3 _position{0.0f};
  mutable Quaternion _rotation{1, 0, 0, 0};
  mutable Vector3 _lossyScale{1.0f};
};
