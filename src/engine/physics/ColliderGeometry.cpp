/*
 * Brings collider shapes to world size and answers bounds, containment, ray and sphere tests on
 * them in closed form. ScaleShape works the object's scale into the sizes and ColliderFrame gives
 * the matching world position and rotation. The convex tests then run in that frame with the shape
 * centred on the origin, so points and rays must be converted into it first. Meshes answer false
 * there; their triangles are tested singly through RayTriangle and ClosestPointOnTriangle. No
 * state is kept between calls.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"

namespace ct {

namespace {

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

Vec3 AxisVector(int axis) {
  Vec3 v{0, 0, 0};
  v[axis] = 1;
  return v;
}

// Closest point to `p` on the segment from `a` to `b`.
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A capsule no taller than its diameter has a segment of zero length, which would divide by zero
  // below.
  if (len2 <= 0) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Entry of a ray into a sphere at the origin; the ray starts outside.
bool RaySphere(Vec3 center, float radius, const LocalRay& ray, float& t) {
  Vec3 oc = ray.origin - center;
  float b = glm::dot(oc, ray.direction);
  float c = glm::dot(oc, oc) - radius * radius;
  // The unit direction makes the quadratic's leading factor 1, and `b` is half the linear term.
  // From 5 m before the centre of a sphere of radius 1: b = -5, c = 24, disc = 1, so t = 5 - 1 =
  // 4.
  float disc = b * b - c;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0 && t <= ray.length;
}

}  // namespace

ScaledShape ScaleShape(const ColliderShape& shape, Vec3 scale) {
  ScaledShape s;
  s.kind = shape.kind;
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      // The absolute value lets a mirrored object keep a usable box: size 2 at scale -3 gives a
      // half extent of 3. The minimum applies to the half size.
      s.halfExtents = glm::max(glm::abs(shape.size * scale) * 0.5f, Vec3(kMinShapeSize));
      break;
    case ColliderShape::Kind::Sphere:
      // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
      // scale (1, 2, -3) becomes 1.5.
      s.radius = std::max(std::abs(shape.radius) * MaxAbs(MaxAbs(scale.x, scale.y), scale.z),
                          kMinShapeSize);
      break;
    case ColliderShape::Kind::Capsule: {
      // Clamped because the axis indexes `scale` here and vectors and matrix columns in the later
      // tests.
      int axis = std::clamp(shape.axis, 0, 2);
      float across = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      s.axis = axis;
      s.radius = std::max(std::abs(shape.radius) * across, kMinShapeSize);
      float halfHeight = std::abs(shape.height * scale[axis]) * 0.5f;
      // The height includes the caps, so height 2 with radius 0.5 leaves a half segment of 0.5. A
      // height below the diameter gives 0, and the capsule acts as a sphere.
      s.halfSegment = std::max(halfHeight - s.radius, 0.0f);
      break;
    }
    case ColliderShape::Kind::Mesh:
      break;
  }
  return s;
}

Pose ColliderFrame(const Transform& transform, const ColliderShape& shape) {
  // Mesh vertices are relative to the object's origin, so the centre field must not shift their
  // frame.
  Vec3 center = shape.kind == ColliderShape::Kind::Mesh ? Vec3(0) : shape.center;
  return {transform.TransformPoint(center), transform.Rotation()};
}

Bounds ConvexBounds(const ScaledShape& shape, const Pose& frame) {
  glm::mat3 r = glm::mat3_cast(frame.rotation);
  Vec3 extents{0, 0, 0};
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      // Column `axis` of the matrix is that box axis in world space; the summed absolute parts
      // reach the farthest corner. A unit cube turned 45 degrees about z extends 0.354 + 0.354 =
      // 0.707 along x.
      for (int axis = 0; axis < 3; ++axis) extents += glm::abs(r[axis] * shape.halfExtents[axis]);
      break;
    case ColliderShape::Kind::Sphere:
      extents = Vec3(shape.radius);
      break;
    case ColliderShape::Kind::Capsule:
      extents = glm::abs(r[shape.axis] * shape.halfSegment) + Vec3(shape.radius);
      break;
    case ColliderShape::Kind::Mesh:
      break;
  }
  return {frame.position, extents};
}

bool ConvexContains(const ScaledShape& shape, Vec3 p) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      // Strict comparisons leave a point exactly on the surface outside, where RayConvex can still
      // report an entry at distance 0.
      return std::abs(p.x) < shape.halfExtents.x && std::abs(p.y) < shape.halfExtents.y &&
             std::abs(p.z) < shape.halfExtents.z;
    case ColliderShape::Kind::Sphere:
      return glm::dot(p, p) < shape.radius * shape.radius;
    case ColliderShape::Kind::Capsule: {
      Vec3 half = AxisVector(shape.axis) * shape.halfSegment;
      Vec3 d = p - ClosestOnSegment(p, -half, half);
      return glm::dot(d, d) < shape.radius * shape.radius;
    }
    case ColliderShape::Kind::Mesh:
      return false;
  }
  return false;
}

bool RayConvex(const ScaledShape& shape, const LocalRay& ray, RayEntry& entry) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      // Slabs: the entry is the last of the three entering planes.
      float tNear = -std::numeric_limits<float>::infinity();
      float tFar = std::numeric_limits<float>::infinity();
      int nearAxis = 0;
      for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis], h = shape.halfExtents[axis];
        // A ray parallel to these planes never crosses them, and dividing by zero could give NaN.
        // It misses if it starts outside the slab; otherwise this axis sets no limit.
        if (d == 0) {
          if (o < -h || o > h) return false;
          continue;
        }
        float t0 = (-h - o) / d, t1 = (h - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) {
          tNear = t0;
          nearAxis = axis;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
      }
      // A negative entry means that the box is behind the ray or that the origin is inside it.
      // With half extent 1, a ray from x = -3 along +x enters at 2, leaves at 4 and gets normal
      // -x.
      if (tNear < 0 || tNear > ray.length) return false;
      entry.distance = tNear;
      entry.normal = Vec3(0);
      entry.normal[nearAxis] = ray.direction[nearAxis] > 0 ? -1.0f : 1.0f;
      return true;
    }
    case ColliderShape::Kind::Sphere: {
      float t;
      if (!RaySphere(Vec3(0), shape.radius, ray, t)) return false;
      entry.distance = t;
      entry.normal = glm::normalize(ray.origin + ray.direction * t);
      return true;
    }
    case ColliderShape::Kind::Capsule: {
      // A capsule is the union of its two cap spheres and the side of its cylinder: the ray
      // enters it where it first enters any of them.
      Vec3 axisDir = AxisVector(shape.axis);
      Vec3 p0 = -axisDir * shape.halfSegment, p1 = axisDir * shape.halfSegment;
      bool hit = false;
      // Starting at the ray's length makes one comparison serve both as the range limit and as the
      // search for the nearest entry.
      float best = ray.length;
      Vec3 bestCenter{0};
      for (Vec3 cap : {p0, p1}) {
        float t;
        if (RaySphere(cap, shape.radius, ray, t) && t <= best) {
          best = t;
          bestCenter = cap;
          hit = true;
        }
      }
      // Side: components across the axis.
      Vec3 o = ray.origin - axisDir * ray.origin[shape.axis];
      Vec3 d = ray.direction - axisDir * ray.direction[shape.axis];
      float a = glm::dot(d, d);
      // A ray almost along the axis cannot enter through the side, and `a` near zero would spoil
      // the division; the caps decide alone.
      if (a > 1e-12f) {
        float b = glm::dot(o, d);
        float c = glm::dot(o, o) - shape.radius * shape.radius;
        float disc = b * b - a * c;
        if (disc >= 0) {
          float t = (-b - std::sqrt(disc)) / a;
          float along = ray.origin[shape.axis] + ray.direction[shape.axis] * t;
          // The quadratic describes an endless cylinder, so crossings beyond the segment's ends
          // are dropped and left to the cap spheres.
          if (t >= 0 && t <= best && std::abs(along) <= shape.halfSegment) {
            best = t;
            bestCenter = axisDir * along;
            hit = true;
          }
        }
      }
      if (!hit) return false;
      entry.distance = best;
      // `bestCenter` is the segment point nearest the hit: a cap centre, or the axis point level
      // with a side hit. The normal points from it to the surface.
      entry.normal = glm::normalize(ray.origin + ray.direction * best - bestCenter);
      return true;
    }
    case ColliderShape::Kind::Mesh:
      return false;
  }
  return false;
}

bool RayTriangle(const LocalRay& ray, Vec3 a, Vec3 b, Vec3 c, RayEntry& entry) {
  Vec3 ab = b - a, ac = c - a;
  Vec3 n = glm::cross(ab, ac);
  float facing = glm::dot(n, ray.direction);
  // Only from the front, and not along the plane.
  if (facing >= 0) return false;
  Vec3 ao = ray.origin - a;
  // `n` is not normalized, but its length cancels in this division. A triangle without area has a
  // zero `n` and was already turned away by the facing test.
  float t = -glm::dot(n, ao) / facing;
  if (t < 0 || t > ray.length) return false;
  Vec3 p = ray.origin + ray.direction * t;
  // Barycentric test: p must be on the inner side of all three edges.
  if (glm::dot(glm::cross(b - a, p - a), n) < 0) return false;
  // Zero passes, so a hit exactly on an edge shared by two triangles is not lost between them.
  if (glm::dot(glm::cross(c - b, p - b), n) < 0) return false;
  if (glm::dot(glm::cross(a - c, p - c), n) < 0) return false;
  entry.distance = t;
  entry.normal = glm::normalize(n);
  return true;
}

bool SphereTouchesConvex(const ScaledShape& shape, Vec3 center, float radius) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      // A centre inside the box clamps to itself, giving distance 0, so full containment counts as
      // touching.
      Vec3 closest = glm::clamp(center, -shape.halfExtents, shape.halfExtents);
      Vec3 d = center - closest;
      return glm::dot(d, d) <= radius * radius;
    }
    case ColliderShape::Kind::Sphere: {
      float reach = radius + shape.radius;
      return glm::dot(center, center) <= reach * reach;
    }
    case ColliderShape::Kind::Capsule: {
      Vec3 half = AxisVector(shape.axis) * shape.halfSegment;
      Vec3 d = center - ClosestOnSegment(center, -half, half);
      float reach = radius + shape.radius;
      return glm::dot(d, d) <= reach * reach;
    }
    case ColliderShape::Kind::Mesh:
      return false;
  }
  return false;
}

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  // By the Voronoi regions of the corners, then the edges, then the face.
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // `vc`, `vb` and `va` are the unnormalized weights of c, b and a; one that is not positive puts
  // the projection on or beyond the opposite edge.
  float vc = d1 * d4 - d3 * d2;
  // The two projections split the edge: with ab 2 long and p level with 0.5, d1 = 1 and d3 = -3,
  // giving 1 / 4 of the way.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  // The projection is inside the face here. For a (0,0,0), b (4,0,0), c (0,4,0) and p (1,1,5), the
  // weights va, vb, vc are 128, 64, 64, so the result is a + ab / 4 + ac / 4 = (1,1,0).
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace ct
