#include "engine/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth);
}

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : World::Current().Enlisted<Camera>()) {
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::pixelWidth() const { return std::max(1.0f, World::Current().screenSize.x); }
float Camera::pixelHeight() const { return std::max(1.0f, World::Current().screenSize.y); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

namespace {
// The widest aspect whose horizontal view the game is laid out for.
constexpr float kLayoutAspect = 16.0f / 9.0f;

// Tangent of half the drawn vertical view.
float HalfHeightAtUnitDepth(const Camera& c) {
  float halfH = std::tan(c.fieldOfView * 0.5f * Math::Deg2Rad);
  float aspect = c.aspect();
  return aspect < kLayoutAspect ? halfH * (kLayoutAspect / aspect) : halfH;
}

// The drawn view at depth 1 in camera space: half its size and where its centre sits off the
// axis, after the zoom and the lens shift.
struct UnitWindow {
  Vector2 half;
  Vector2 centre;
};

UnitWindow WindowAtUnitDepth(const Camera& c) {
  float halfH = HalfHeightAtUnitDepth(c);
  Vector2 half = Vector2(halfH * c.aspect(), halfH) / c.zoom;
  return {half, c.lensShift * 2.0f * half};
}
}  // namespace

float Camera::projectionFieldOfView() const { return 2.0f * std::atan(HalfHeightAtUnitDepth(*this)) * Math::Rad2Deg; }

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  UnitWindow w = WindowAtUnitDepth(*this);
  Vector3 local(((vp.x * 2.0f - 1.0f) * w.half.x + w.centre.x) * vp.z,
                ((vp.y * 2.0f - 1.0f) * w.half.y + w.centre.y) * vp.z, vp.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
  const Transform& t = transform();
  Vector3 local = Math::Inverse(t.rotation()) * (worldPoint - t.position());
  UnitWindow w = WindowAtUnitDepth(*this);
  float z = local.z;
  if (std::fabs(z) < 1e-12f) z = z < 0.0f ? -1e-12f : 1e-12f;
  return {((local.x - w.centre.x * z) / (z * w.half.x)) * 0.5f + 0.5f,
          ((local.y - w.centre.y * z) / (z * w.half.y)) * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& sp) const {
  return ViewportToWorldPoint({sp.x / pixelWidth(), sp.y / pixelHeight(), sp.z});
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
  Vector3 vp = WorldToViewportPoint(worldPoint);
  return {vp.x * pixelWidth(), vp.y * pixelHeight(), vp.z};
}

Ray Camera::ScreenPointToRay(const Vector2& sp) const {
  Vector3 onNear = ScreenToWorldPoint({sp.x, sp.y, nearClipPlane});
  Vector3 onFar = ScreenToWorldPoint({sp.x, sp.y, nearClipPlane + 1.0f});
  return Ray(onNear, onFar - onNear);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  Matrix4x4 cameraToWorld = Math::TRS(t.position(), t.rotation(), Math::One3);
  Matrix4x4 mirrorZ = glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
  return mirrorZ * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
  // From the same window the conversions use, so a tap lands on what is drawn under it.
  UnitWindow w = WindowAtUnitDepth(*this);
  Vector2 low = (w.centre - w.half) * nearClipPlane, high = (w.centre + w.half) * nearClipPlane;
  return glm::frustum(low.x, high.x, low.y, high.y, nearClipPlane, farClipPlane);
}
