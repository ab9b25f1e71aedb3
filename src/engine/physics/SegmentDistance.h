#pragma once
// Distances from a line segment to another segment and to a triangle, for queries that must
// prove a swept sphere (a capsule) cannot reach a mesh before paying for Bullet's sweep.
#include "engine/Math.h"

// Squared distance between segments p1q1 and p2q2.
float SegmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);
// Squared distance between segment pq and triangle abc (zero when the segment crosses it).
float SegmentTriangleDistance2(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b,
                               const Vector3& c);
