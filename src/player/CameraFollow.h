#pragma once
// The orbiting third-person camera: it follows its target at an offset, turns around it with
// "CamHorizontal", pulls in while its trigger volume touches scenery and shows a water overlay
// while it is inside water.

#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {


/// Moves and turns its own object, the camera. Expects a trigger volume on a (kinematic) rigid
/// body on the camera for the pull-in and the water overlay. At creation it makes an empty
/// object named "Camera Target": its position is the camera's goal and its rotation holds the
/// orbit angle.
class CameraFollow final : public Component {
 public:
  /// Its field table.
  static void Describe(ComponentTypeBuilder<CameraFollow>& t);

  /// What the camera follows and looks at. Without one the camera never moves (an error line
  /// says so at creation).
  Handle<SceneObject> target;
  /// Offset of the camera's goal from the target, in the goal's own axes (which carry the
  /// orbit). It shortens while the camera touches scenery; its direction never changes.
  Vec3 targetOffset{0, 3.5f, 7};
  /// Rate of the camera's easing towards its goal, per second.
  float followSpeed = 6;
  /// Orbit speed in degrees per second at full "CamHorizontal".
  float inputRotationSpeed = 100;
  /// Rate of the camera's turn towards the target, per second; 0 or less looks straight at it.
  float rotateDamping = 100;
  /// An overlay whose renderer shows only while the camera is inside water; optional.
  Handle<SceneObject> waterFilter;
  /// Length of the offset below which the pull-in stops.
  float minDistance = 5;

  /// Whether the camera's trigger volume touches solid scenery (the last solid collider it
  /// met has not left it).
  bool Colliding() const { return camColliding; }
  /// The "Camera Target" object, or null before creation.
  SceneObject* FollowTarget() const { return followTarget.Get(); }

  /// Makes "Camera Target", hides the overlay, keeps the offset; an error line without a target.
  void OnCreate() override;
  /// Pull-in or let-out, then follow, orbit and look.
  void OnFrame() override;
  /// Water shows the overlay; other solid scenery starts the pull-in.
  void OnTriggerEnter(Collider& other) override;
  /// Leaving water hides the overlay; leaving other solid scenery ends the pull-in.
  void OnTriggerExit(Collider& other) override;
  /// Debug overlay: the pull-in path from the target to the camera, and the pull-in sphere
  /// (the rig's trigger sphere) at the nearest the pull-in may bring the camera (`minDistance`
  /// along that path); in kDebugCameraPulled while pulled in, kDebugCamera otherwise.
  void OnDebugDraw(DebugDraw& draw) override;

 private:
  void ShowWaterFilter(bool show);

  Handle<SceneObject> followTarget;
  Vec3 defTargetOffset{0, 0, 0};
  bool camColliding = false;
};

}  // namespace ct
