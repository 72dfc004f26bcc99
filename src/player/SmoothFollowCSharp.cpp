/*
 * Places a camera behind its target after the frame updates. Heading and height are eased from the
 * camera's own current pose, so no state is kept between frames.
 */
#include "player/SmoothFollowCSharp.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "player/MotionMath.h"

namespace ct {

void SmoothFollowCSharp::Describe(ComponentTypeBuilder<SmoothFollowCSharp>& t) {
  t.Name("SmoothFollowCSharp");
  t.Field("target", &SmoothFollowCSharp::target);
  t.Field("distance", &SmoothFollowCSharp::distance);
  t.Field("height", &SmoothFollowCSharp::height);
  t.Field("heightDamping", &SmoothFollowCSharp::heightDamping);
  t.Field("rotationDamping", &SmoothFollowCSharp::rotationDamping);
}

void SmoothFollowCSharp::OnLateFrame() {
  SceneObject* followed = target.Get();
  if (!followed) return;
  const float dt = GetEngine().GetTime().DeltaTime();
  // The target as drawn: a body between physics steps is drawn ahead of its last step.
  const DrawnPose t = RenderSystem::DrawnWorldPoseOf(*followed);
  const Vec3 drawn = t.position;
  Transform& camera = GetTransform();

  const float wantedHeading = RotationToEuler(t.rotation).y;
  const float wantedHeight = drawn.y + height;
  // The fraction is rate times frame time: at damping 3 and 0.1 s it is 0.3, so 350 towards 10
  // gives 356.
  const float heading = LerpAngle(camera.EulerAngles().y, wantedHeading, rotationDamping * dt);
  const float currentHeight = LerpClamped(camera.Position().y, wantedHeight, heightDamping * dt);

  Vec3 position = drawn - EulerToRotation({0, heading, 0}) * kWorldForward * distance;
  // The offset is purely horizontal and leaves the camera level with the target, so the eased
  // height is put in before LookAt works from the new position.
  position.y = currentHeight;
  camera.SetPosition(position);
  camera.LookAt(drawn, kWorldUp);
}

}  // namespace ct
