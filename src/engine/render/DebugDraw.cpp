/*
 * Breaks debug shapes down into line segments and appends them to one vertex list. Curved shapes
 * go through Arc, which joins points along a circle with straight lines; boxes and capsule sides
 * call Line directly. Nothing here removes vertices, so shapes pile up until Clear is called.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>
#include <cmath>

namespace ct {

// Both ends are added together, which keeps the list in pairs as LineCount expects.
void DebugDraw::Line(Vec3 from, Vec3 to, Color color) {
  vertices_.push_back({from, color});
  vertices_.push_back({to, color});
}

void DebugDraw::Ray(Vec3 origin, Vec3 direction, float length, Color color) {
  const float n = glm::length(direction);
  // A direction this short cannot be scaled to a length without dividing by almost zero, so
  // nothing is drawn.
  if (n < kMinDirectionLength) return;
  Line(origin, origin + direction * (length / n), color);
}

void DebugDraw::Arc(Vec3 centre, Vec3 u, Vec3 v, float radius, float from, float sweep, Color color) {
  // Segments follow the angle: 360 degrees gives 32, 180 gives 16, and 60 gives 5.33, rounded up
  // to 6.
  const int segments = std::max(2, int(std::ceil(kCircleSegments * std::abs(sweep) / 360.0f)));
  auto at = [&](int i) {
    const float a = glm::radians(from + sweep * float(i) / float(segments));
    return centre + (u * std::cos(a) + v * std::sin(a)) * radius;
  };
  Vec3 previous = at(0);
  for (int i = 1; i <= segments; ++i) {
    Vec3 next = at(i);
    Line(previous, next, color);
    previous = next;
  }
}

void DebugDraw::Circle(Vec3 centre, Vec3 normal, float radius, Color color) {
  if (glm::length(normal) < kMinDirectionLength) return;
  const Vec3 n = glm::normalize(normal);
  // Any axis not along the normal spans the plane with it.
  const Vec3 helper = std::abs(n.y) < 0.9f ? kWorldUp : kWorldRight;
  // The helper is seldom perpendicular to n, so this product needs normalising; the cross product
  // of n and u below already has unit length.
  const Vec3 u = glm::normalize(glm::cross(n, helper));
  Arc(centre, u, glm::cross(n, u), radius, 0, 360, color);
}

void DebugDraw::Sphere(Vec3 centre, float radius, Color color) {
  Arc(centre, kWorldRight, kWorldUp, radius, 0, 360, color);
  Arc(centre, kWorldRight, kWorldForward, radius, 0, 360, color);
  Arc(centre, kWorldUp, kWorldForward, radius, 0, 360, color);
}

void DebugDraw::Box(Vec3 centre, Vec3 halfExtents, Quat rotation, Color color) {
  Vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the corner number choose the sign along x, y and z: corner 5 is (+, −,
    // +).
    const Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
    corner[i] = centre + rotation * (sign * halfExtents);
  }
  // Each edge joins two corners that differ in one bit.
  for (int i = 0; i < 8; ++i) {
    for (int bit : {1, 2, 4}) {
      // Drawing only from the corner whose bit is clear gives each of the 12 edges once.
      if (!(i & bit)) Line(corner[i], corner[i | bit], color);
    }
  }
}

void DebugDraw::Capsule(Vec3 centre, float radius, float halfSegment, int axis, Quat rotation, Color color) {
  const Vec3 local[3] = {kWorldRight, kWorldUp, kWorldForward};
  // `axis` must be 0, 1 or 2, as it indexes the table. For 1 the capsule runs along up, with u
  // forward and v right.
  const Vec3 along = rotation * local[axis];
  const Vec3 u = rotation * local[(axis + 1) % 3];
  const Vec3 v = rotation * local[(axis + 2) % 3];
  const Vec3 top = centre + along * halfSegment, bottom = centre - along * halfSegment;
  Arc(top, u, v, radius, 0, 360, color);
  Arc(bottom, u, v, radius, 0, 360, color);
  for (Vec3 side : {u, -u, v, -v}) Line(top + side * radius, bottom + side * radius, color);
  // The caps: half circles over each end, in the two planes through the axis.
  for (Vec3 side : {u, v}) {
    // Sweeping from `side` towards `along` passes the cap's tip at 90 degrees; the bottom cap uses
    // −along to bulge the other way.
    Arc(top, side, along, radius, 0, 180, color);
    Arc(bottom, side, -along, radius, 0, 180, color);
  }
}

}  // namespace ct
