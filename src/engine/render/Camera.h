#pragma once
// The camera the world is drawn from.

#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"

namespace ct {

class Scene;

/// A perspective camera looking along its object's +z with +y up. The main camera is the first
/// active object tagged "MainCamera" that carries one.
class Camera final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Camera>& t);

  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  /// Distance to the near clip plane.
  float nearClip = 0.3f;
  /// Distance to the far clip plane.
  float farClip = 1000;
  /// Colour of the sky behind everything (overhead, when the scene's sky has a gradient).
  Color backgroundColor{0.435f, 0.714f, 0.941f, 1};

  /// The main camera of `scene`, or null. Valid for the current call.
  static Camera* Main(const Scene& scene);

  /// World to view matrix (OpenGL-style view space: −z ahead).
  Mat4 ViewMatrix() const;
  /// View to clip matrix for a picture `aspect` = width / height.
  Mat4 ProjectionMatrix(float aspect) const;
  /// Where a world point lands on a screen of `screenSize` pixels: x from the left, y from the
  /// top, z the distance ahead of the camera (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
};

}  // namespace ct
