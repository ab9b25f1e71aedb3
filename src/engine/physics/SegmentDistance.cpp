#include "engine/physics/SegmentDistance.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

float SegmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  // Ericson, Real-Time Collision Detection 5.1.9, with the degenerate cases folded in.
  constexpr float kTiny = 1e-12f;
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Math::Dot(d1, d1), e = Math::Dot(d2, d2), f = Math::Dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= kTiny && e <= kTiny) return Math::Dot(r, r);
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Math::Dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Math::Dot(d1, d2), denom = a * e - b * b;
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  Vector3 gap = (p1 + d1 * s) - (p2 + d2 * t);
  return Math::Dot(gap, gap);
}

float SegmentTriangleDistance2(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b,
                               const Vector3& c) {
  Vector3 n = Math::Cross(b - a, c - a);
  float area2 = Math::Dot(n, n);
  if (area2 > 1e-20f) {
    // Crossing: the ends lie on either side of the plane and the crossing point is inside.
    float dp = Math::Dot(p - a, n), dq = Math::Dot(q - a, n);
    if ((dp <= 0.0f && dq >= 0.0f) || (dp >= 0.0f && dq <= 0.0f)) {
      float denom = dp - dq;
      Vector3 x = denom != 0.0f ? p + (q - p) * (dp / denom) : p;
      Vector3 u = Math::Cross(b - a, x - a), v = Math::Cross(c - b, x - b), w = Math::Cross(a - c, x - c);
      if (Math::Dot(u, n) >= 0.0f && Math::Dot(v, n) >= 0.0f && Math::Dot(w, n) >= 0.0f) return 0.0f;
    }
  }
  // Otherwise the closest pair has an end of the segment or an edge of the triangle in it.
  float best = std::min({SegmentSegmentDistance2(p, q, a, b), SegmentSegmentDistance2(p, q, b, c),
                         SegmentSegmentDistance2(p, q, c, a)});
  if (area2 > 1e-20f)
    for (const Vector3& end : {p, q}) {
      Vector3 gap = ClosestOnTriangle(end, a, b, c) - end;
      best = std::min(best, Math::Dot(gap, gap));
    }
  return best;
}
