#include "engine/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>

namespace Math {

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of qy * qx * qz: read the angles back from the rotation matrix.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; element (row r, col c) = m[c][r].
  float sx = -m[2][1];  // -(row1,col2)
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole remaining rotation into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) { return Repeat(deg, 360.0f) >= 360.0f ? 0.0f : Repeat(deg, 360.0f); };
  return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0.0f) return Identity;
  Vector3 r = Cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) r = Cross(std::fabs(f.y) < 0.99f ? Up : Right, f);
  r = Normalized(r);
  Vector3 u = Cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fabs(glm::dot(a, b));
  d = std::min(d, 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4x4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}

std::string ToString(const Vector3& v) {
  char text[160];  // room for three of the largest floats
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

}  // namespace Math
