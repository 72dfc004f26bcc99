#pragma once
// Vector comparisons with a named tolerance.

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace ct::test {

/// Tolerance for poses computed through a few rotations.
inline constexpr float kPoseTolerance = 1e-4f;

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kPoseTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace ct::test
