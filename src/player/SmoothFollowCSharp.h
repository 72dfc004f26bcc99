#pragma once
// The simple chase camera: behind its target at a set distance and height, following the
// target's heading and height with damping, always looking at it.

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {


/// Moves and turns its own object after all frame updates. Without a target it does nothing.
class SmoothFollowCSharp final : public Component {
 public:
  /// Its field table.
  static void Describe(ComponentTypeBuilder<SmoothFollowCSharp>& t);

  /// What the camera follows and looks at.
  Handle<SceneObject> target;
  /// Horizontal distance behind the target, metres.
  float distance = 10;
  /// Height above the target's position, metres.
  float height = 5;
  /// Rate of the height easing, per second.
  float heightDamping = 2;
  /// Rate of the heading easing, per second.
  float rotationDamping = 3;

  /// Follows the target's heading and height and looks at it.
  void OnLateFrame() override;
};

}  // namespace ct
