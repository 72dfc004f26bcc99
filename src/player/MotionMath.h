#pragma once
// Interpolation and angle helpers shared by the character's movement and its cameras. Every
// fraction is clamped to 0..1, so a long frame lands on the goal instead of overshooting it.

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace ct {

/// `t` clamped to 0..1.
inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

/// The way from `a` to `b` by the fraction `t` (clamped to 0..1).
inline float LerpClamped(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

/// The way from `a` to `b` by the fraction `t` (clamped to 0..1).
inline Vec3 LerpClamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

/// Spherical interpolation from `a` to `b` by the fraction `t` (clamped to 0..1), the short
/// way round.
inline Quat SlerpClamped(Quat a, Quat b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

/// Interpolation between two angles in degrees along the shorter arc, by the fraction `t`
/// (clamped to 0..1). The result is not wrapped: 350 towards 10 by 0.5 gives 360.
inline float LerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

/// The angle in degrees (0..180) between two directions; 0 when either is zero.
inline float AngleBetween(Vec3 a, Vec3 b) {
  float cross = glm::length(glm::cross(a, b));
  float dot = glm::dot(a, b);
  if (cross == 0 && dot == 0) return 0;
  // atan2 keeps its precision near 0 and 180 degrees, where acos of the dot product loses it.
  return glm::degrees(std::atan2(cross, dot));
}

/// The unit vector along `v`, or the zero vector for a vector of zero length.
inline Vec3 SafeNormalize(Vec3 v) {
  float length = glm::length(v);
  return length > 0 ? v / length : Vec3(0);
}

}  // namespace ct
