/*
 * Drives a kinematic body to and fro by keeping the distance covered and turning it into a point
 * on the line from the start at each physics step.
 */
#include "player/ShuttleMover.h"

#include <algorithm>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ct {

void ShuttleMover::Describe(ComponentTypeBuilder<ShuttleMover>& t) {
  t.Name("ShuttleMover");
  t.Requires<RigidBody>();
  t.Field("travel", &ShuttleMover::travel);
  t.Field("speed", &ShuttleMover::speed);
  t.Field("pause", &ShuttleMover::pause);
}

void ShuttleMover::OnCreate() {
  start_ = GetTransform().Position();
  if (RigidBody* body = Object().GetComponent<RigidBody>()) body->isKinematic = true;
}

void ShuttleMover::OnPhysicsStep() {
  RigidBody* body = Object().GetComponent<RigidBody>();
  const float length = glm::length(travel);
  if (!body || length <= 0) return;
  float step = GetEngine().GetTime().DeltaTime();
  if (waiting_ > 0) {
    waiting_ -= step;
    return;
  }
  // The clamp yields the exact bound, so the equality tests below recognise an end: at length 6,
  // 5.98 plus 0.06 becomes 6.
  along_ = std::clamp(along_ + (outward_ ? speed : -speed) * step, 0.0f, length);
  if (along_ == length || along_ == 0) {
    outward_ = along_ == 0;
    waiting_ = pause;
  }
  body->MovePosition(start_ + travel * (along_ / length));
}

}  // namespace ct
