#pragma once
// A kinematic body that shuttles back and forth between where it starts and a point beside
// it, at a steady speed: something to ride while laying out a level.

#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// Moves the kinematic RigidBody on its object (added when missing) with a move-position in
/// every physics step, so bodies standing on it read its velocity and ride along.
class ShuttleMover final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<ShuttleMover>& t);

  /// From the start to the far end, world axes, metres.
  Vec3 travel{6, 0, 0};
  /// Metres per second along the way.
  float speed = 3;
  /// Seconds it waits at each end.
  float pause = 1;

  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  Vec3 start_{0, 0, 0};
  // Metres travelled from the start towards the far end (0..length of travel).
  float along_ = 0;
  bool outward_ = true;
  float waiting_ = 0;
};

}  // namespace ct
