#pragma once
// Spins its object about a chosen axis of its own while switched on (a wheel, a cog).

#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// While `isRotating`, turns its object every frame by `rotateDirection` × `rotateSpeed` ×
/// frame time degrees, as Euler angles in the object's own axes.
class WheelController final : public Component {
 public:
  /// The field table: "rotateDirection", "rotateSpeed", "isRotating".
  static void Describe(ComponentTypeBuilder<WheelController>& t);

  /// Spin axis and weights, as Euler-angle rates per unit of `rotateSpeed`, own axes.
  Vec3 rotateDirection{0, 0, 0};
  /// Degrees per second per unit of `rotateDirection`.
  float rotateSpeed = 0;
  /// The wheel spins only while this is on.
  bool isRotating = false;

  /// Turns by this frame's share while `isRotating`.
  void OnFrame() override;
};

}  // namespace ct
