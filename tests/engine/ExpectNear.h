#pragma once
// Vector comparison within a tolerance, shared by the engine's tests (their files are built in
// batches, so each may not define its own).
#include <gtest/gtest.h>

#include "engine/Math.h"

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}
