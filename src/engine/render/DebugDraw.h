#pragma once
// The debug overlay's shapes: coloured lines, wire spheres, boxes and capsules in world space,
// gathered each frame while the overlay is on and drawn over the scene in one batch.
//
//   void MoveToPoints::OnDebugDraw(DebugDraw& draw) {
//     for (const auto& wp : waypoints) draw.Sphere(wp->transform.Position(), 0.7f, kDebugCyan);
//   }

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace ct {

/// Colours the overlay uses, so that one meaning keeps one colour everywhere.
inline constexpr Color kDebugSolid{0.25f, 1.0f, 0.35f, 1};    // solid colliders
inline constexpr Color kDebugTrigger{1.0f, 0.8f, 0.1f, 1};    // trigger volumes
inline constexpr Color kDebugCyan{0, 1, 1, 1};                // waypoints and routes
inline constexpr Color kDebugHit{0.2f, 0.6f, 1.0f, 1};        // a ray up to what it found
inline constexpr Color kDebugMiss{1.0f, 0.25f, 0.25f, 1};     // a ray that found nothing
inline constexpr Color kDebugCamera{1, 1, 1, 1};              // the camera rig at rest
inline constexpr Color kDebugCameraPulled{1.0f, 0.3f, 0.9f, 1};  // the camera rig pulled in

/// One end of a line.
struct DebugVertex {
  /// World position.
  Vec3 position{0, 0, 0};
  Color color;
};

/// This frame's overlay shapes, as line segments. Owned by the RenderSystem; components reach
/// it only inside their OnDebugDraw hook.
class DebugDraw {
 public:
  /// Segments a circle is made of (spheres and capsules use them too).
  static constexpr int kCircleSegments = 32;

  /// A line between two world points.
  void Line(Vec3 from, Vec3 to, Color color);
  /// A ray from `origin` along `direction` (any length but zero), `length` metres long.
  void Ray(Vec3 origin, Vec3 direction, float length, Color color);
  /// A circle of `radius` around `centre`, in the plane whose normal is `normal`.
  void Circle(Vec3 centre, Vec3 normal, float radius, Color color);
  /// A wire sphere: three circles about the world axes.
  void Sphere(Vec3 centre, float radius, Color color);
  /// A wire box with half sizes `halfExtents` along the axes of `rotation`.
  void Box(Vec3 centre, Vec3 halfExtents, Quat rotation, Color color);
  /// A wire capsule: `halfSegment` from the centre to each cap's centre along local axis
  /// `axis` (0 x, 1 y, 2 z) of `rotation`.
  void Capsule(Vec3 centre, float radius, float halfSegment, int axis, Quat rotation, Color color);

  /// The segments so far: two vertices each, in order.
  const std::vector<DebugVertex>& Vertices() const { return vertices_; }
  std::size_t LineCount() const { return vertices_.size() / 2; }
  /// Forgets every shape (the start of a frame's overlay).
  void Clear() { vertices_.clear(); }

 private:
  /// Half a circle (or a whole one) from `from` degrees through `sweep` degrees, in the plane
  /// of the unit axes `u` and `v`.
  void Arc(Vec3 centre, Vec3 u, Vec3 v, float radius, float from, float sweep, Color color);

  std::vector<DebugVertex> vertices_;
};

}  // namespace ct
