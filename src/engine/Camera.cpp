/*
 * Maps points between world, viewport and screen pixels for a perspective camera, and builds the
 * matching GL matrices. Both directions and the projection take their extents from the same
 * helper, so they agree even when a narrow screen widens the view. The screen conversions scale
 * pixels and leave the rest to the viewport ones; picking rays build on those. Nothing is cached:
 * results follow the transform, the fields and the current World's screen size.
 */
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

// At least one pixel each way, so a zero screen size cannot cause a division by zero in aspect()
// or the conversions.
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
  // On a 9:16 screen with 60 degrees, 0.577 grows by 1.778 / 0.5625 to 1.825; times the aspect
  // that gives a half width of 1.026, the same as at 16:9.
  return aspect < kLayoutAspect ? halfH * (kLayoutAspect / aspect) : halfH;
}

// Half extents of the view at depth 1 in camera space.
Vector2 HalfExtentsAtUnitDepth(const Camera& c) {
  float halfH = HalfHeightAtUnitDepth(c);
  return {halfH * c.aspect(), halfH};
}
}  // namespace

float Camera::projectionFieldOfView() const { return 2.0f * std::atan(HalfHeightAtUnitDepth(*this)) * Math::Rad2Deg; }

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  Vector2 half = HalfExtentsAtUnitDepth(*this);
  // Viewport 0..1 becomes -1..1, then grows with depth: x = 0.75 at depth 10 lies 5 * half.x to
  // the right.
  Vector3 local((vp.x * 2.0f - 1.0f) * half.x * vp.z, (vp.y * 2.0f - 1.0f) * half.y * vp.z, vp.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
  const Transform& t = transform();
  Vector3 local = Math::Inverse(t.rotation()) * (worldPoint - t.position());
  Vector2 half = HalfExtentsAtUnitDepth(*this);
  float z = local.z;
  // Keeps the divisor off zero without changing its side; the returned z is still the true depth.
  // Behind the camera, x and y come out mirrored, so check z first.
  if (std::fabs(z) < 1e-12f) z = z < 0.0f ? -1e-12f : 1e-12f;
  return {(local.x / (z * half.x)) * 0.5f + 0.5f, (local.y / (z * half.y)) * 0.5f + 0.5f, local.z};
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
  // Unit scale, so a scaled object does not distort the view.
  Matrix4x4 cameraToWorld = Math::TRS(t.position(), t.rotation(), Math::One3);
  Matrix4x4 mirrorZ = glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
  return mirrorZ * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
  // From the same half extents the conversions use, so a tap lands on what is drawn under it.
  Vector2 half = HalfExtentsAtUnitDepth(*this) * nearClipPlane;
  return glm::frustum(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
}
