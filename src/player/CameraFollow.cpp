/*
 * Steers a camera through an intermediate goal object. Each frame the offset is first shortened or
 * lengthened according to the collision flag set by the trigger callbacks; then the goal is placed
 * from the target and the offset and turned by the orbit input; last, the camera eases to the goal
 * and turns to the target. The goal's rotation is the only store of the orbit angle, so it has to
 * persist between frames.
 */
#include "player/CameraFollow.h"

#include "engine/scene/HandleCodec.h"
#include "engine/core/Log.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugDraw.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "player/MotionMath.h"
#include "engine/scene/Tags.h"

namespace ct {

namespace {
constexpr float kPullIn = 0.99f;
constexpr float kLetOut = 1.01f;
}  // namespace

void CameraFollow::Describe(ComponentTypeBuilder<CameraFollow>& t) {
  t.Name("CameraFollow");
  t.Field("target", &CameraFollow::target);
  t.Field("targetOffset", &CameraFollow::targetOffset);
  t.Field("followSpeed", &CameraFollow::followSpeed);
  t.Field("inputRotationSpeed", &CameraFollow::inputRotationSpeed);
  t.Field("rotateDamping", &CameraFollow::rotateDamping);
  t.Field("waterFilter", &CameraFollow::waterFilter);
  t.Field("minDistance", &CameraFollow::minDistance);
}

void CameraFollow::OnCreate() {
  followTarget = &GetScene().CreateObject("Camera Target");
  // The overlay starts hidden because only leaving water would hide it later.
  ShowWaterFilter(false);
  // This copy is the length limit and the resting value for the let-out, so `targetOffset` has to
  // hold its configured value before creation.
  defTargetOffset = targetOffset;
  if (!target) Log::Error("'CameraFollow script' has no target assigned to it", ContextPath());
}

void CameraFollow::ShowWaterFilter(bool show) {
  SceneObject* filter = waterFilter.Get();
  if (!filter) return;
  if (Renderer* r = filter->GetComponent<Renderer>()) r->SetVisible(show);
}

void CameraFollow::OnFrame() {
  // Pull-in and let-out, by a fixed share per frame.
  if (!(camColliding && glm::length(targetOffset) <= minDistance)) {
    // Scaling the whole vector keeps its direction. The default offset is about 7.83 long, so at
    // 0.99 per frame it takes 45 frames to reach the minimum of 5. While touching at or below the
    // minimum it is held, neither shrinking nor growing.
    targetOffset *= camColliding ? kPullIn : kLetOut;
    // Growth by 1% overshoots the resting length, so the exact original is put back; a longer
    // offset set at run time is cut back here too.
    if (glm::length(targetOffset) > glm::length(defTargetOffset)) targetOffset = defTargetOffset;
  }

  SceneObject* followed = target.Get();
  SceneObject* goal = followTarget.Get();
  if (!followed || !goal) return;
  const float dt = GetEngine().GetTime().DeltaTime();
  // The target as drawn: a body between physics steps is drawn ahead of its last step.
  const Vec3 centre = RenderSystem::DrawnWorldPoseOf(*followed).position;
  Transform& g = goal->transform;

  // The position is rebuilt from the target every frame, so no error builds up. The offset is
  // applied in the goal's own axes, which brings in the orbit gathered so far.
  g.SetPosition(centre);
  g.Translate(targetOffset, Space::Self);
  // Orbit: turn the goal about the vertical through the target; its rotation keeps the angle.
  const float orbit = GetEngine().GetInput().GetAxis("CamHorizontal") * inputRotationSpeed * dt;
  if (orbit != 0) {
    const Quat turn = AngleAxis(orbit, kWorldUp);
    // Position and rotation turn together: the position for this frame, the rotation so that the
    // next frame's offset starts from the new angle.
    g.SetPositionAndRotation(centre + turn * (g.Position() - centre), turn * g.Rotation());
  }

  Transform& camera = GetTransform();
  // At 60 frames per second the default speed of 6 covers 6 / 60 = a tenth of the remaining gap
  // per frame.
  camera.SetPosition(LerpClamped(camera.Position(), g.Position(), followSpeed * dt));

  const Vec3 look = centre - camera.Position();
  // The camera on its target has nothing to look along: it keeps its rotation.
  if (glm::length(look) < kMinDirectionLength) return;
  if (rotateDamping > 0) {
    camera.SetRotation(SlerpClamped(camera.Rotation(), LookRotation(look, kWorldUp), rotateDamping * dt));
  } else {
    camera.LookAt(centre, kWorldUp);
  }
}

void CameraFollow::OnTriggerEnter(Collider& other) {
  const bool water = other.Object().tag == kWaterTag;
  if (water) ShowWaterFilter(true);
  // Triggers are volumes without a solid surface, so they do not pull the camera in.
  if (!water && !other.isTrigger) camColliding = true;
}

void CameraFollow::OnTriggerExit(Collider& other) {
  const bool water = other.Object().tag == kWaterTag;
  if (water) ShowWaterFilter(false);
  if (!water && !other.isTrigger) camColliding = false;
}

void CameraFollow::OnDebugDraw(DebugDraw& draw) {
  const SceneObject* followed = target.Get();
  if (!followed) return;
  const Color color = camColliding ? kDebugCameraPulled : kDebugCamera;
  const Vec3 centre = followed->transform.Position();
  const Vec3 eye = GetTransform().Position();
  draw.Line(centre, eye, color);
  const Vec3 path = eye - centre;
  const float length = glm::length(path);
  const SphereCollider* sphere = Object().GetComponent<SphereCollider>();
  if (!sphere || length < kMinDirectionLength) return;
  // Drawn where it can be seen: around the eye itself it would only streak the picture.
  const float radius = ScaleShape(sphere->Shape(), GetTransform().LossyScale()).radius;
  // The minimum is capped at the actual distance, so the sphere never lies beyond the eye: at a
  // distance of 8 it sits 5 / 8 of the way, at 3 on the eye itself. The length test above also
  // keeps this division away from zero.
  draw.Sphere(centre + path * (std::min(minDistance, length) / length), radius, color);
}

}  // namespace ct
