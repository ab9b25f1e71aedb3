// Vector comparisons for tests, one per component so a failure names the axis.
#pragma once

#include <gtest/gtest.h>

#include "engine/Math.h"

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}
