// Joints: the components' settings and rest frames, and their Bullet constraints.
#include "engine/physics/Joint.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace {
// A turn whose column `primaryColumn` lies along `primary` and whose next column lies along
// `hint` made perpendicular (any perpendicular when the hint is parallel or zero).
Quaternion FrameAlong(Vector3 primary, Vector3 hint, int primaryColumn) {
  // An axis of nearly zero length falls back to Right, since normalizing it would give no usable
  // direction.
  primary = Math::SqrMagnitude(primary) > 1e-12f ? glm::normalize(primary) : Math::Right;
  Vector3 side = hint - primary * Math::Dot(hint, primary);
  // A hint parallel to the axis leaves nothing perpendicular, so another world axis stands in: for
  // primary (1, 0, 0), |x| is not below 0.9 and Up is taken.
  if (Math::SqrMagnitude(side) < 1e-8f) {
    Vector3 other = std::fabs(primary.x) < 0.9f ? Math::Right : Math::Up;
    side = other - primary * Math::Dot(other, primary);
  }
  side = glm::normalize(side);
  Vector3 third = Math::Cross(primary, side);
  glm::mat3 basis(1.0f);
  // The columns are filled in cyclic order to keep the basis right-handed, which the quaternion
  // conversion needs: with primaryColumn 2 the axis is z, the side x and the third y, and z cross
  // x is y.
  basis[primaryColumn % 3] = primary;
  basis[(primaryColumn + 1) % 3] = side;
  basis[(primaryColumn + 2) % 3] = third;
  return glm::normalize(glm::quat_cast(basis));
}

btTransform FrameOf(const Vector3& p, const Quaternion& q) { return ToBt(p, q); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The components.

Joint::Joint() = default;

Joint::~Joint() {
  if (_state) _state->world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  if (_connectedBody.Get() == body) return;
  _connectedBody = body;
  MarkFramesDirty();
}

void Joint::SetAnchor(const Vector3& anchor) {
  _anchor = anchor;
  MarkFramesDirty();
}

void Joint::SetAxis(const Vector3& axis) {
  _axis = axis;
  MarkFramesDirty();
}

void Joint::SetEnableCollision(bool enable) {
  if (_enableCollision == enable) return;
  _enableCollision = enable;
  // Bullet takes this choice when the constraint is added, so the link has to be rebuilt; the rest
  // frames stay valid.
  MarkDirty();
}

// Enabling gives the joint a state at once, but SyncJoints makes its constraint, so this is false
// in between.
bool Joint::IsLinked() const { return _state && _state->constraint; }

void Joint::OnEnable() {
  // A joint captured earlier keeps its rest pose, so limits do not start counting from wherever
  // the bodies moved meanwhile.
  if (!_captured) Capture();
  PhysicsWorld::Get().impl().AddJoint(*this);
}

void Joint::OnDisable() {
  if (_state) _state->world->RemoveJoint(*this);
}

void Joint::MarkDirty() {
  if (_state) _state->dirty = true;
}

// Expresses one joint frame in both parties' spaces, so the two coincide in the world at capture.
// The anchor goes out through the full transform but comes back by rotation and position only,
// which leaves the scale in it: at scale 2, anchor (1, 0, 0) is stored as (2, 0, 0).
void Joint::Capture() {
  const Transform& own = transform();
  Vector3 worldAnchor = own.TransformPoint(_anchor);
  Quaternion local = LocalFrame();
  Quaternion worldFrame = glm::normalize(own.rotation()) * local;
  Quaternion ownRotation = glm::normalize(own.rotation());
  _framePositionA = Math::Inverse(ownRotation) * (worldAnchor - own.position());
  _frameRotationA = local;
  Rigidbody* other = _connectedBody.Get();
  // Lets SyncJoints tell a joint whose body was destroyed from one meant for the world; the handle
  // reads null in both cases.
  _capturedWithBody = other != nullptr;
  if (other) {
    const Transform& t = other->transform();
    Quaternion r = glm::normalize(t.rotation());
    _framePositionB = Math::Inverse(r) * (worldAnchor - t.position());
    _frameRotationB = Math::Inverse(r) * worldFrame;
  } else {
    _framePositionB = worldAnchor;
    _frameRotationB = worldFrame;
  }
  _captured = true;
}

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& t) {
  ReflectCommon(t);
  t.Property<bool>("useLimits", [](const HingeJoint& j) { return j.useLimits(); },
                   [](HingeJoint& j, const bool& v) { j.SetUseLimits(v); });
  t.Property<float>("minAngle", [](const HingeJoint& j) { return j.minAngle(); },
                    [](HingeJoint& j, const float& v) { j.SetLimits(v, j.maxAngle()); });
  t.Property<float>("maxAngle", [](const HingeJoint& j) { return j.maxAngle(); },
                    [](HingeJoint& j, const float& v) { j.SetLimits(j.minAngle(), v); });
}

void HingeJoint::SetUseLimits(bool use) {
  if (_useLimits == use) return;
  _useLimits = use;
  MarkDirty();
}

void HingeJoint::SetLimits(float minAngle, float maxAngle) {
  // The fields arrive one at a time from files: keep them as given and order them when linking.
  _minAngle = Math::Clamp(minAngle, -180.0f, 180.0f);
  _maxAngle = Math::Clamp(maxAngle, -180.0f, 180.0f);
  MarkDirty();
}

float HingeJoint::angle() const {
  if (!IsLinked()) return 0.0f;
  auto* hinge = static_cast<btHingeConstraint*>(linkState()->constraint.get());
  return hinge->getHingeAngle() * Math::Rad2Deg;
}

// Bullet's hinge turns about the z axis of its frames, hence column 2.
Quaternion HingeJoint::LocalFrame() const { return FrameAlong(axis(), Math::Right, 2); }

void HingeJoint::MakeConstraint(JointState& s) const {
  btRigidBody& a = *s.a->rb;
  // Bullet's shared fixed body stands for the world, and frame B is then in world coordinates.
  btRigidBody& b = s.b ? *s.b->rb : btTypedConstraint::getFixedBody();
  auto hinge = std::make_unique<btHingeConstraint>(a, b, s.frameA, s.frameB);
  if (_useLimits) {
    // Ordering waits until here because a half-read pair may look reversed: with the default
    // maximum 45, reading minAngle 60 and then maxAngle 90 must give 60 to 90, while an early swap
    // would leave 45 to 90.
    float lo = std::min(_minAngle, _maxAngle), hi = std::max(_minAngle, _maxAngle);
    hinge->setLimit(lo * Math::Deg2Rad, hi * Math::Deg2Rad, 0.9f, 0.3f, 1.0f);
  }
  s.constraint = std::move(hinge);
}

void ConeTwistJoint::Reflect(TypeBuilder<ConeTwistJoint>& t) {
  ReflectCommon(t);
  t.Property<Vector3>("swingAxis", [](const ConeTwistJoint& j) { return j.swingAxis(); },
                      [](ConeTwistJoint& j, const Vector3& v) { j.SetSwingAxis(v); });
  t.Property<float>("swingSpan1", [](const ConeTwistJoint& j) { return j.swingSpan1(); },
                    [](ConeTwistJoint& j, const float& v) { j.SetSpans(v, j.swingSpan2(), j.twistSpan()); });
  t.Property<float>("swingSpan2", [](const ConeTwistJoint& j) { return j.swingSpan2(); },
                    [](ConeTwistJoint& j, const float& v) { j.SetSpans(j.swingSpan1(), v, j.twistSpan()); });
  t.Property<float>("twistSpan", [](const ConeTwistJoint& j) { return j.twistSpan(); },
                    [](ConeTwistJoint& j, const float& v) { j.SetSpans(j.swingSpan1(), j.swingSpan2(), v); });
}

void ConeTwistJoint::SetSwingAxis(const Vector3& axis) {
  _swingAxis = axis;
  MarkFramesDirty();
}

void ConeTwistJoint::SetSpans(float swingSpan1, float swingSpan2, float twistSpan) {
  _swingSpan1 = Math::Clamp(swingSpan1, 0.0f, 180.0f);
  _swingSpan2 = Math::Clamp(swingSpan2, 0.0f, 180.0f);
  _twistSpan = Math::Clamp(twistSpan, 0.0f, 180.0f);
  MarkDirty();
}

// Bullet's cone-twist joint twists about the x axis of its frames, hence column 0.
Quaternion ConeTwistJoint::LocalFrame() const { return FrameAlong(axis(), _swingAxis, 0); }

void ConeTwistJoint::MakeConstraint(JointState& s) const {
  btRigidBody& a = *s.a->rb;
  btRigidBody& b = s.b ? *s.b->rb : btTypedConstraint::getFixedBody();
  auto cone = std::make_unique<btConeTwistConstraint>(a, b, s.frameA, s.frameB);
  cone->setLimit(_swingSpan1 * Math::Deg2Rad, _swingSpan2 * Math::Deg2Rad, _twistSpan * Math::Deg2Rad, 0.9f, 0.3f,
                 1.0f);
  s.constraint = std::move(cone);
}

// ---------------------------------------------------------------------------------------------
// The Bullet side.

void PhysicsWorld::Impl::AddJoint(Joint& j) {
  assert(!j._state && "PhysicsWorld: joint added twice");
  auto state = std::make_unique<JointState>();
  state->joint = &j;
  state->world = this;
  // The list borrows this pointer while the joint owns the state, so RemoveJoint must erase it
  // before the state is freed.
  joints.push_back(state.get());
  j._state = std::move(state);
}

void PhysicsWorld::Impl::RemoveJoint(Joint& j) {
  std::unique_ptr<JointState> state = std::move(j._state);
  if (!state) return;
  Unlink(*state);
  joints.erase(std::find(joints.begin(), joints.end(), state.get()));
}

void PhysicsWorld::Impl::Unlink(JointState& j) {
  if (j.constraint) {
    // Bullet's world holds a plain pointer, so the constraint is removed before it is freed. Both
    // body states must still be alive here.
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    // The bodies may have been bumped by the link: wake them so they settle anew.
    if (j.a) j.a->Activate();
    if (j.b) j.b->Activate();
  }
  j.a = j.b = nullptr;
}

// Brings each joint's constraint in line with its settings and bodies: finds the two body states,
// drops the link if they cannot be joined, and rebuilds it only when something changed.
void PhysicsWorld::Impl::SyncJoints() {
  for (JointState* s : joints) {
    Joint& joint = *s->joint;
    GameObject& go = *joint.gameObject();
    auto own = bodyByObject.find(&go);
    BodyState* a = own != bodyByObject.end() ? own->second : nullptr;
    Rigidbody* connected = joint._connectedBody.Get();
    BodyState* b = connected ? connected->_state.get() : nullptr;
    if (!a && !s->dirty) continue;
    if (!a) {
      // One line per change, not per step: bad scene data, the joint links nothing.
      Debug::LogError("Joint on '" + go.name + "': its object has no enabled Rigidbody; the joint links nothing");
      Unlink(*s);
      s->dirty = false;
      continue;
    }
    // A connected body that was destroyed (or is off) leaves the joint unlinked, never pinned
    // to the world.
    bool usable = connected ? (b != nullptr && b != a) : !(joint._captured && joint._capturedWithBody);
    // With a connected body, it needs a state of its own, different from this object's. Without
    // one, the joint links to the world unless its frames were captured with a body, which means
    // that body is gone.
    if (!usable) {
      Unlink(*s);
      continue;
    }
    // Setters only clear the flag, so several frame changes between two syncs cost one capture,
    // taken from the poses at this moment.
    if (!joint._captured) joint.Capture();
    // The generations catch a body that changed behind an unchanged pointer.
    bool same = s->constraint && !s->dirty && s->a == a && s->b == b && s->generationA == a->generation &&
                (!b || s->generationB == b->generation);
    if (!same) {
      Unlink(*s);
      // Set after Unlink, which nulls both pointers, and before MakeConstraint, which reads them
      // and the frames.
      s->a = a;
      s->b = b;
      s->generationA = a->generation;
      s->generationB = b ? b->generation : 0;
      // Frames in each Bullet body's frame, which sits at `offset` in its object's frame.
      s->frameA = a->offset.inverse() * FrameOf(joint._framePositionA, joint._frameRotationA);
      btTransform frameB = FrameOf(joint._framePositionB, joint._frameRotationB);
      s->frameB = b ? b->offset.inverse() * frameB : frameB;
      joint.MakeConstraint(*s);
      // Linked bodies never collide unless asked; a world link has nothing to skip.
      world.addConstraint(s->constraint.get(), b && !joint._enableCollision);
      s->dirty = false;
      // A sleeping body would not react to its new link.
      a->Activate();
      if (b) b->Activate();
    }
    // Between two kinematic bodies a link has nothing to do (and Bullet has no mass to divide by).
    s->constraint->setEnabled(!a->kinematic() || (b && !b->kinematic()));
  }
}
