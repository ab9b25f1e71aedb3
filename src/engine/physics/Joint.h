#pragma once
// Base of the joints that link the body on this object to `connectedBody` (or, without one, to a
// fixed point in the world). `anchor` and `axis` are in this object's local space; the other
// side's frame is taken from where the two objects stand when the joint first links them, so
// limits count from that rest pose. The linked bodies do not collide unless enableCollision.
// The joint works while at least one of its bodies is dynamic; it lives and dies with them: a
// destroyed or disabled body takes its joints out, and a joint whose connected body was
// destroyed links nothing any more.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;
class Rigidbody;
struct JointState;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Rigidbody* connectedBody() const { return _connectedBody.Get(); }
  void SetConnectedBody(Rigidbody* body);
  Vector3 anchor() const { return _anchor; }
  void SetAnchor(const Vector3& anchor);
  Vector3 axis() const { return _axis; }
  void SetAxis(const Vector3& axis);
  bool enableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool enable);

  // Whether the joint holds its bodies together in the physics world now.
  bool IsLinked() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void ReflectCommon(TypeBuilder<T>& t);
  // A limit or other setting changed: the physics world rebuilds the link before the next step.
  void MarkDirty();
  // The link in the physics world, or null while the joint is out of it.
  const JointState* linkState() const { return _state.get(); }
  // The frame's axes changed: the rest frames are taken again from where the objects stand.
  void MarkFramesDirty() {
    _captured = false;
    MarkDirty();
  }

 private:
  friend class PhysicsWorld;
  friend struct JointState;
  // Takes the rest frames from where the objects stand now.
  void Capture();
  // The joint frame's turn in this object's space: the kind's main axis along `axis`.
  virtual Quaternion LocalFrame() const = 0;
  // Builds the Bullet constraint of the state's bodies and frames (engine internals).
  virtual void MakeConstraint(JointState& state) const = 0;

  Handle<Rigidbody> _connectedBody;
  Vector3 _anchor{0.0f};
  Vector3 _axis{1.0f, 0.0f, 0.0f};
  bool _enableCollision = false;

  // The joint frame (origin at the anchor, turned by LocalFrame) in this object's unscaled frame and
  // in the connected object's (or the world's); kept across disable and enable.
  bool _captured = false;
  bool _capturedWithBody = false;  // linked to a body, not the world, when captured
  Vector3 _framePositionA{0.0f}, _framePositionB{0.0f};
  Quaternion _frameRotationA{1, 0, 0, 0}, _frameRotationB{1, 0, 0, 0};
  std::unique_ptr<JointState> _state;  // the link in the physics world, while it is in it
};

template <class T>
void Joint::ReflectCommon(TypeBuilder<T>& t) {
  t.template Property<Handle<Rigidbody>>(
      "connectedBody", [](const T& j) { return Handle<Rigidbody>(j.connectedBody()); },
      [](T& j, const Handle<Rigidbody>& v) { j.SetConnectedBody(v.Get()); });
  t.template Property<Vector3>(
      "anchor", [](const T& j) { return j.anchor(); }, [](T& j, const Vector3& v) { j.SetAnchor(v); });
  t.template Property<Vector3>(
      "axis", [](const T& j) { return j.axis(); }, [](T& j, const Vector3& v) { j.SetAxis(v); });
  t.template Property<bool>(
      "enableCollision", [](const T& j) { return j.enableCollision(); },
      [](T& j, const bool& v) { j.SetEnableCollision(v); });
}
