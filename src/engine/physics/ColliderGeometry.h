#pragma once
// Collider shapes at world size, and the exact tests the queries use on them. Internal to the
// physics folder; free of Bullet so the components can use it too.

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace ct {

class Transform;

/// A collider's shape with its object's scale applied, in the collider's own frame (the object's
/// rotation, the scaled centre as origin).
struct ScaledShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  /// Box half size.
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  /// Sphere and capsule radius.
  float radius = 0.5f;
  /// Capsule: half the length of the segment between the two cap centres.
  float halfSegment = 0;
  /// Capsule axis: 0 x, 1 y, 2 z.
  int axis = 1;
};

/// Smallest size a shape is given, in metres, so that a zero or negative size stays usable.
inline constexpr float kMinShapeSize = 1e-4f;

/// Applies `scale` (the object's lossy scale) to `shape`.
ScaledShape ScaleShape(const ColliderShape& shape, Vec3 scale);

/// Where a collider's frame is in the world, from its object's transform as it is now.
Pose ColliderFrame(const Transform& transform, const ColliderShape& shape);

/// World box around a convex shape placed at `frame`.
Bounds ConvexBounds(const ScaledShape& shape, const Pose& frame);

/// A ray in a collider's frame: origin, unit direction, length.
struct LocalRay {
  Vec3 origin;
  Vec3 direction;
  float length;
};

/// Entry of a ray into a convex shape: distance along the ray and surface normal, both in the
/// shape's frame.
struct RayEntry {
  float distance;
  Vec3 normal;
};

/// Whether `point` lies strictly inside the convex shape (frame coordinates).
bool ConvexContains(const ScaledShape& shape, Vec3 point);
/// Where the ray first enters the convex shape within its length; false when it misses.
/// The origin must lie outside the shape.
bool RayConvex(const ScaledShape& shape, const LocalRay& ray, RayEntry& entry);
/// Entry into triangle a, b, c from its front ((b − a) × (c − a) side) within `maxDistance`.
bool RayTriangle(const LocalRay& ray, Vec3 a, Vec3 b, Vec3 c, RayEntry& entry);

/// Whether a sphere (frame coordinates) overlaps or touches the convex shape.
bool SphereTouchesConvex(const ScaledShape& shape, Vec3 center, float radius);
/// Closest point of triangle a, b, c to `p`.
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

}  // namespace ct
