/*
 * Supplies drawing with a pose for active, enabled rigid bodies that have an interpolation
 * setting; for other objects the function returns nullopt, and it reads the step fraction at each
 * call.
 */
#include "launch/RigidBodyPoses.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace ct {

DrawnPoseFunction RigidBodyDrawnPoses(const Engine& engine) {
  return [&engine](const SceneObject& o) -> std::optional<DrawnPose> {
    const RigidBody* body = o.GetComponent<RigidBody>();
    if (!body || !body->IsActiveAndEnabled() || body->interpolation == RigidBodyInterpolation::None) {
      return std::nullopt;
    }
    Pose p = body->DrawnPose(float(engine.GetTime().StepFraction()));
    return DrawnPose{p.position, p.rotation};
  };
}

}  // namespace ct
