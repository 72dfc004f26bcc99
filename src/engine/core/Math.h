#pragma once
// Vectors, rotations and the game's axis conventions.
// World axes: right +x, up +y, forward +z. Euler angles are degrees applied z, then x, then y.
// A positive turn about +y takes +z towards +x.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ct {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Colour as red, green, blue, alpha in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kWorldRight{1, 0, 0};
inline constexpr Vec3 kWorldUp{0, 1, 0};
inline constexpr Vec3 kWorldForward{0, 0, 1};

/// The identity rotation.
inline Quat IdentityRotation() { return Quat(1, 0, 0, 0); }

/// `r` exactly as given when it is of unit length already (so a saved pose reads back bit for
/// bit), else `r` normalised.
inline Quat UnitRotation(Quat r) {
  return std::abs(glm::dot(r, r) - 1.0f) > 2e-5f ? glm::normalize(r) : r;
}

/// Rotation from Euler angles in degrees (z applied first, then x, then y).
Quat EulerToRotation(Vec3 degrees);

/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerToRotation.
Vec3 RotationToEuler(Quat rotation);

/// Rotation of `degrees` about `axis` (need not be unit length, must not be zero).
Quat AngleAxis(float degrees, Vec3 axis);

/// Rotation that turns +z to `forward` and keeps `up` as up as far as it can.
/// A forward shorter than 1e-6 gives the identity rotation.
Quat LookRotation(Vec3 forward, Vec3 up = kWorldUp);

/// `current` moved towards `target` by at most `maxDistance`; `target` itself when it is that
/// close or closer.
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);

/// Length of a direction below which it has no usable heading.
inline constexpr float kMinDirectionLength = 1e-6f;

}  // namespace ct
