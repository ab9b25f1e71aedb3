#pragma once
// A perspective camera on its object's transform. It looks along its own +z with +x to the right
// of the screen and +y up; screen points are pixels with the origin at the bottom-left, over the
// screen size of the current World.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

template <class T>
class TypeBuilder;

class Camera : public Component {
 public:
  Camera() { JoinRoster(RosterOf<Camera>()); }  // the renderer and lookups find it without a scan
  static void Reflect(TypeBuilder<Camera>& t);

  // Vertical field of view in degrees, as set; see projectionFieldOfView for what is drawn.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // What shows where nothing is drawn (a sky component, if present, draws over it).
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Cameras draw in increasing depth; Camera::main() is the one tagged "MainCamera".
  float depth = 0.0f;

  // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static Camera* main();

  float pixelWidth() const;
  float pixelHeight() const;
  float aspect() const;
  // Phones are held upright: on a screen narrower than 16:9 the vertical view widens so the
  // horizontal view stays what a 16:9 screen shows with fieldOfView. Degrees.
  float projectionFieldOfView() const;

  // Ray from the near plane through a screen point (pixels, bottom-left origin).
  Ray ScreenPointToRay(const Vector2& screenPoint) const;
  Ray ScreenPointToRay(const Vector3& screenPoint) const { return ScreenPointToRay(Vector2(screenPoint)); }
  // Screen pixels (x, y) and the depth in world units in front of the camera (z).
  Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
  // The world point at screen (x, y) and depth z world units in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
  // Viewport coordinates: (0, 0) bottom-left to (1, 1) top-right, z as above.
  Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;

  // World to GL eye space: the camera's +z becomes GL's -z, so +x stays to the right.
  Matrix4x4 worldToCameraMatrix() const;
  // GL clip-space projection for the current screen aspect, with projectionFieldOfView.
  Matrix4x4 projectionMatrix() const;
};
