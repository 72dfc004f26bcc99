/*
 * Checks a number, or each entry of a vector up to the first failure, against inclusive bounds.
 * The vector forms go through the scalar check and put the entry's index before its message.
 */
#include "engine/scene/FieldRange.h"

#include <fmt/format.h>

#include <cmath>

namespace ct {

namespace {

template <int N>
Result<void> CheckEntries(const FieldRange& range, const glm::vec<N, float>& value) {
  for (int i = 0; i < N; ++i) {
    if (auto r = range.Check(double(value[i])); !r) {
      return Error{fmt::format("entry {}: {}", i, r.Message())};
    }
  }
  return Success();
}

}  // namespace

Result<void> FieldRange::Check(double value) const {
  // With `magnitude` set and bounds 1 to 5, -3 passes and -0.5 fails.
  const double size = magnitude ? std::abs(value) : value;
  // The isfinite test refuses an infinity even when `max` is itself infinite.
  if (std::isfinite(value) && size >= min && size <= max) return Success();
  if (magnitude) {
    return Error{fmt::format("{:g} is outside {:g} to {:g} (either sign)", value, min, max)};
  }
  return Error{fmt::format("{:g} is outside {:g} to {:g}", value, min, max)};
}

Result<void> FieldRange::Check(Vec2 value) const { return CheckEntries(*this, value); }

Result<void> FieldRange::Check(Vec3 value) const { return CheckEntries(*this, value); }

}  // namespace ct
