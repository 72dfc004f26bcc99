#pragma once
// Seeded random numbers. The same seed gives the same sequence on every platform and library,
// so a headless run or a failing test replays exactly.

#include <cstdint>

#include "engine/core/Math.h"

namespace ct {

/// A small deterministic generator (xoshiro128**), seeded through splitmix64.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  /// Next raw 32-bit value.
  uint32_t NextU32();
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [0, 1).
  float Value01();
  /// Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  /// Uniform point inside the unit sphere (length below 1).
  Vec3 InsideUnitSphere();

 private:
  uint32_t s_[4] = {};
};

}  // namespace ct
