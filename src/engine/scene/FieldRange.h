#pragma once
// The sensible values of a number field, declared with the field in its component's field
// table and checked whenever scene data sets it (loading, overrides, the debug inspector):
//
//   t.Field("mass", &RigidBody::mass, FieldRange{0, 1e6});

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace ct {

/// The closed interval a number (or each number of a list) must lie in.
struct FieldRange {
  /// The smallest value allowed.
  double min = 0;
  /// The largest value allowed.
  double max = 0;
  /// When set the bounds apply to each number's size (absolute value), so that a mirrored
  /// (negative) scale is allowed but a zero one is not.
  bool magnitude = false;

  /// Success when `value` lies in the range; otherwise "<value> is outside <min> to <max>".
  Result<void> Check(double value) const;
  /// Each entry checked as by Check(double); the message names the first entry outside.
  Result<void> Check(Vec2 value) const;
  /// Each entry checked as by Check(double); the message names the first entry outside.
  Result<void> Check(Vec3 value) const;
};

}  // namespace ct
