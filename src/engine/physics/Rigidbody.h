#pragma once
// A body the physics world moves: velocities, mass, gravity, drag, forces in four modes, an
// explosion push, per-axis freezing and a kinematic switch that works at any time. Its shape is
// made of the colliders on its object and on descendants that have no nearer body of their own.
// A dynamic body writes its pose to the object's transform after every physics step; a
// kinematic one follows the transform (or MovePosition) and pushes dynamic bodies aside.
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;
struct BodyState;

// How AddForce's vector is applied: Force and Acceleration act over the physics step, Impulse
// and VelocityChange at once; Force and Impulse are divided by the mass.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
template <>
struct EnumNames<ForceMode> {
  static constexpr EnumName<ForceMode> list[] = {{"Force", ForceMode::Force},
                                                 {"Impulse", ForceMode::Impulse},
                                                 {"VelocityChange", ForceMode::VelocityChange},
                                                 {"Acceleration", ForceMode::Acceleration}};
};

// Axes a body may not move along or turn about; the numbers are the engine's flag values.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
template <>
struct EnumNames<RigidbodyConstraints> {
  static constexpr bool flags = true;
  static constexpr EnumName<RigidbodyConstraints> list[] = {
      {"None", RigidbodyConstraints::None},
      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
      {"FreezePosition", RigidbodyConstraints::FreezePosition},
      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
      {"FreezeAll", RigidbodyConstraints::FreezeAll}};
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// Whether every flag of `flags` is set in `set`.
constexpr bool HasConstraints(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<int>(set) & static_cast<int>(flags)) == static_cast<int>(flags);
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;
  static void Reflect(TypeBuilder<Rigidbody>& t);

  // World velocity in units per second; setting it wakes the body (kinematic bodies ignore it).
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Radians per second about world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  float mass() const { return _mass; }
  void SetMass(float mass);
  // Linear and angular damping: the velocity loses drag × dt of itself per step, roughly.
  float drag() const { return _drag; }
  void SetDrag(float drag);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  // Kinematic bodies are moved by their transform or MovePosition, never by forces or contacts.
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return _constraints; }
  void SetConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const { return HasConstraints(_constraints, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  // The body's world pose; setting it teleports the body (and its object).
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  // Moves the body to `p` over the next physics step; a kinematic body pushes what it meets.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  // Adds a push to the next physics step (Force, Acceleration) or to the velocity now (Impulse,
  // VelocityChange). Frozen axes take nothing; kinematic bodies ignore pushes.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition` (moved down by `upwardsModifier`), of explosionForce
  // at the centre falling linearly to zero at `explosionRadius`; none beyond it.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct BodyState;
  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  RigidbodyConstraints _constraints = RigidbodyConstraints::None;
  // Kept while the body is out of the world, and handed to it when it joins.
  Vector3 _velocity{0.0f};
  Vector3 _angularVelocity{0.0f};
  std::unique_ptr<BodyState> _state;  // the body in the physics world, while it is in it
};
