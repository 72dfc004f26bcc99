#include "engine/core/Math.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace ct {

namespace {
float WrapDegrees(float d) {
  float w = std::fmod(d, 360.0f);
  if (w < 0) w += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

// The turn by `radians` about a world axis. Most rotations turn about one or two axes only, and
// a turn by exactly +0 is the unit rotation to the bit (cos 0 = 1, sin +0 = +0, and +0 times
// each component of a world axis is +0): it skips the sine and cosine.
Quat TurnAboutWorldAxis(float radians, Vec3 worldAxis) {
  if (std::bit_cast<std::uint32_t>(radians) == 0) return IdentityRotation();
  return glm::angleAxis(radians, worldAxis);
}
}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat EulerToRotation(Vec3 degrees) {
  // z first, then x, then y: the last rotation applied is on the left. The world axes are unit
  // length already, so they skip the normalising (which would give them back unchanged): the
  // spinning props and the camera's heading come through here every frame.
  return TurnAboutWorldAxis(glm::radians(degrees.y), kWorldUp) *
         TurnAboutWorldAxis(glm::radians(degrees.x), kWorldRight) *
         TurnAboutWorldAxis(glm::radians(degrees.z), kWorldForward);
}

Vec3 RotationToEuler(Quat q) {
  // Matrix of R = Ry * Rx * Rz; its third row/column give x directly.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  float sinX = -m[2][1];
  sinX = glm::clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < kMinDirectionLength) return IdentityRotation();
  Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < kMinDirectionLength) {
    // Forward is parallel to up: pick any right-angle axis so the rotation is still defined.
    x = glm::cross(std::abs(z.y) < 0.9f ? kWorldUp : kWorldForward, z);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
  const Vec2 toward = target - current;
  const float distance = glm::length(toward);
  if (distance <= maxDistance || distance == 0) return target;
  return current + toward / distance * maxDistance;
}

}  // namespace ct
