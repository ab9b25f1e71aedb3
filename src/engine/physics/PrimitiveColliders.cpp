// Box, sphere and capsule colliders: their shapes, world bounds and closest points.
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SphereCollider.h"

namespace {
// Floor for baked half extents and radii, so a zero size or scale still gives Bullet a shape with
// some volume. The bounds and closest points of boxes and spheres don't apply it; capsules do,
// through CapsuleDims.
constexpr float kMinExtent = 1e-4f;

Vector3 AbsVec(const Vector3& v) { return glm::abs(v); }
float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Colliders have a centre but no rotation of their own, so the local frame is a pure translation.
btTransform Offset(const Vector3& p) { return btTransform(btQuaternion::getIdentity(), ToBt(p)); }

// The closest point of segment ab to p.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 ab = b - a;
  float len2 = Math::Dot(ab, ab);
  // A capsule no taller than its own diameter has both ends at one point; dividing by that zero
  // length would give NaN.
  if (len2 < 1e-12f) return a;
  // Clamping sends points past an end to that end: with a = (0,0,0), b = (0,2,0) and p = (1,3,0),
  // t is 6 / 4 = 1.5, cut to 1, which gives b.
  float t = Math::Clamp01(Math::Dot(p - a, ab) / len2);
  return a + ab * t;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Box.

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  // Fields are written through the setters, so a loaded value marks the shape dirty just as a call
  // from code does.
  ReflectCommon(t);
  t.Property<Vector3>("center", [](const BoxCollider& c) { return c.center(); },
                      [](BoxCollider& c, const Vector3& v) { c.SetCenter(v); })
      .Range(-kMaxFileSize, kMaxFileSize);
  t.Property<Vector3>("size", [](const BoxCollider& c) { return c.size(); },
                      [](BoxCollider& c, const Vector3& v) { c.SetSize(v); })
      .Range(0.0f, kMaxFileSize);
}

void BoxCollider::SetCenter(const Vector3& c) {
  // Kept in the object's unscaled local space; Bake multiplies it by the scale, while bounds and
  // ClosestPoint go through TransformPoint.
  _center = c;
  MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& s) {
  _size = s;
  MarkShapeDirty();
}

void BoxCollider::Bake(ShapeBake& out, const Vector3& scale) const {
  // The absolute value keeps extents positive under a mirroring scale: size (1,2,0) with scale
  // (1,-1,1) gives half extents (0.5, 1, 0.0001).
  Vector3 half = glm::max(AbsVec(_size * scale) * 0.5f, Vector3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  float smallest = std::min(half.x, std::min(half.y, half.z));
  // A fixed 0.04 would eat up a thin box, so the margin is held to a fifth of the smallest half
  // extent: 0.1 gives 0.02, and from 0.2 upward it stays at 0.04.
  box->setMargin(std::min(0.04f, smallest * 0.2f));  // the margin sits inside the box
  out.shape = std::move(box);
  // The scale keeps its sign here, unlike in the extents, so a mirrored object carries its box to
  // the other side.
  out.localFrame = Offset(_center * scale);
  // Radius of the largest sphere that fits inside the box.
  out.innerRadius = smallest;
  out.volume = 8 * half.x * half.y * half.z;
}

Bounds BoxCollider::bounds() const {
  const Transform& t = transform();
  Vector3 half = AbsVec(_size * t.lossyScale()) * 0.5f;
  glm::mat3 r = glm::mat3_cast(t.rotation());
  Vector3 ext(0.0f);
  // Each column of r is a box axis in world space, and the sum of their absolute parts is the
  // tightest axis-aligned half extent. Half extents (1,1,1) turned 45° about y reach 0.707 + 0.707
  // = 1.414 along x.
  for (int axis = 0; axis < 3; ++axis) ext += AbsVec(r[axis]) * half[axis];
  return Bounds(t.TransformPoint(_center), ext * 2.0f);
}

Vector3 BoxCollider::ClosestPoint(const Vector3& position) const {
  const Transform& t = transform();
  Vector3 half = AbsVec(_size * t.lossyScale()) * 0.5f;
  Quaternion rot = t.rotation();
  Vector3 centre = t.TransformPoint(_center);
  // Only the rotation and centre are undone, because half already includes the scale.
  Vector3 local = Math::Inverse(rot) * (position - centre);
  // The clamp leaves an inside point where it is, so such a point comes back as itself, apart from
  // rounding. With half (1,1,1), local (3,0.5,0) becomes (1,0.5,0).
  return centre + rot * glm::clamp(local, -half, half);
}

// ---------------------------------------------------------------------------------------------
// Sphere.

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  ReflectCommon(t);
  t.Property<Vector3>("center", [](const SphereCollider& c) { return c.center(); },
                      [](SphereCollider& c, const Vector3& v) { c.SetCenter(v); })
      .Range(-kMaxFileSize, kMaxFileSize);
  t.Property<float>("radius", [](const SphereCollider& c) { return c.radius(); },
                    [](SphereCollider& c, const float& v) { c.SetRadius(v); })
      .Range(0.0f, kMaxFileSize);
}

void SphereCollider::SetCenter(const Vector3& c) {
  _center = c;
  MarkShapeDirty();
}

void SphereCollider::SetRadius(float r) {
  _radius = r;
  MarkShapeDirty();
}

void SphereCollider::Bake(ShapeBake& out, const Vector3& scale) const {
  // A sphere can't stretch into an ellipsoid, so the largest scale axis wins: radius 0.5 at scale
  // (1,3,2) bakes as 1.5. bounds and ClosestPoint use the same rule and must stay in step with it.
  float r = std::max(std::fabs(_radius) * MaxComponent(AbsVec(scale)), kMinExtent);
  out.shape = std::make_unique<btSphereShape>(r);
  out.localFrame = Offset(_center * scale);
  out.innerRadius = r;
  // The factor is 4π/3.
  out.volume = 4.18879f * r * r * r;
}

Bounds SphereCollider::bounds() const {
  const Transform& t = transform();
  float r = std::fabs(_radius) * MaxComponent(AbsVec(t.lossyScale()));
  // Bounds takes the full size, hence the diameter.
  return Bounds(t.TransformPoint(_center), Vector3(2 * r));
}

Vector3 SphereCollider::ClosestPoint(const Vector3& position) const {
  const Transform& t = transform();
  float r = std::fabs(_radius) * MaxComponent(AbsVec(t.lossyScale()));
  Vector3 centre = t.TransformPoint(_center);
  Vector3 d = position - centre;
  float len = Math::Magnitude(d);
  // Points inside return unchanged. Since r is not negative, this also catches len = 0 before the
  // division.
  return len <= r ? position : centre + d * (r / len);
}

// ---------------------------------------------------------------------------------------------
// Capsule.

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  ReflectCommon(t);
  t.Property<Vector3>("center", [](const CapsuleCollider& c) { return c.center(); },
                      [](CapsuleCollider& c, const Vector3& v) { c.SetCenter(v); })
      .Range(-kMaxFileSize, kMaxFileSize);
  t.Property<float>("radius", [](const CapsuleCollider& c) { return c.radius(); },
                    [](CapsuleCollider& c, const float& v) { c.SetRadius(v); })
      .Range(0.0f, kMaxFileSize);
  t.Property<float>("height", [](const CapsuleCollider& c) { return c.height(); },
                    [](CapsuleCollider& c, const float& v) { c.SetHeight(v); })
      .Range(0.0f, kMaxFileSize);
  t.Property<int>("direction", [](const CapsuleCollider& c) { return c.direction(); },
                  [](CapsuleCollider& c, const int& v) { c.SetDirection(v); })
      .Range(0, 2);
}

void CapsuleCollider::SetCenter(const Vector3& c) {
  _center = c;
  MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float r) {
  // Setting the same value again leaves the shape clean and avoids a needless rebake.
  if (r == _radius) return;
  _radius = r;
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
  if (h == _height) return;
  _height = h;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  assert(axis >= 0 && axis <= 2 && "CapsuleCollider::SetDirection: 0 = x, 1 = y, 2 = z");
  // With asserts compiled out, the clamp still keeps the axis a valid vector index for CapsuleDims
  // and WorldSegment; 5 becomes 2.
  _direction = Math::Clamp(axis, 0, 2);
  MarkShapeDirty();
}

namespace {
// World-scale radius and half length of the straight part of a capsule.
void CapsuleDims(float radius, float height, int axis, const Vector3& scale, float& r, float& halfSegment) {
  Vector3 s = AbsVec(scale);
  // The radius follows the larger of the two scales across the axis, the height the scale along
  // it.
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  r = std::max(std::fabs(radius) * across, kMinExtent);
  float h = std::fabs(height) * s[axis];
  // The height includes both round caps. At scale 1, radius 0.5 and height 2 leave a half segment
  // of 0.5; height 0.6 would give -0.2, so it becomes 0 and the capsule a sphere.
  halfSegment = std::max(0.0f, h * 0.5f - r);
}
}  // namespace

void CapsuleCollider::Bake(ShapeBake& out, const Vector3& scale) const {
  float r, halfSegment;
  CapsuleDims(_radius, _height, _direction, scale, r, halfSegment);
  // Bullet has one capsule class per axis, the plain one standing along y. Their height argument
  // is the distance between the cap centres, not the total height.
  if (_direction == 0)
    out.shape = std::make_unique<btCapsuleShapeX>(r, 2 * halfSegment);
  else if (_direction == 2)
    out.shape = std::make_unique<btCapsuleShapeZ>(r, 2 * halfSegment);
  else
    out.shape = std::make_unique<btCapsuleShape>(r, 2 * halfSegment);
  out.localFrame = Offset(_center * scale);
  out.innerRadius = r;
  // A cylinder plus the two caps, which make one sphere: radius 0.5 and half segment 0.5 give
  // about 0.785 + 0.524 = 1.309.
  out.volume = 3.14159265f * r * r * (2 * halfSegment) + 4.18879f * r * r * r;
}

// Gives the cap centres and radius in world space, from the same CapsuleDims as Bake, so that
// queries match the baked shape. bounds and ClosestPoint both build on it.
void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
  const Transform& t = transform();
  float halfSegment;
  CapsuleDims(_radius, _height, _direction, t.lossyScale(), worldRadius, halfSegment);
  Vector3 axis(0.0f);
  axis[_direction] = 1.0f;
  Vector3 centre = t.TransformPoint(_center);
  // Rotated but not scaled, as halfSegment is already in world units.
  Vector3 along = t.rotation() * axis * halfSegment;
  a = centre - along;
  b = centre + along;
}

Bounds CapsuleCollider::bounds() const {
  Vector3 a, b;
  float r;
  WorldSegment(a, b, r);
  Bounds out;
  // The box around the two cap spheres also encloses the straight part between them.
  out.SetMinMax(glm::min(a, b) - Vector3(r), glm::max(a, b) + Vector3(r));
  return out;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& position) const {
  Vector3 a, b;
  float r;
  WorldSegment(a, b, r);
  // Once the nearest point on the segment is known, the rest is the sphere case around that point.
  // The radius is at least kMinExtent, so a position right on the segment returns before the
  // division.
  Vector3 onAxis = ClosestOnSegment(a, b, position);
  Vector3 d = position - onAxis;
  float len = Math::Magnitude(d);
  return len <= r ? position : onAxis + d * (r / len);
}
