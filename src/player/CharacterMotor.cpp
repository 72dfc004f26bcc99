/*
 * Converts movement requests into velocity changes and rotations of a rigid body. Creation looks
 * up the body and prepares it and its collider; afterwards callers combine a push, a turn and a
 * brake as they need. Both turning methods reduce their input to a direction and a fraction and
 * share one final step. Pushes and brakes are scaled by the time step, so callers give rates per
 * second, and without a body these methods apply nothing.
 */
#include "player/CharacterMotor.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "player/MotionMath.h"

namespace ct {

void CharacterMotor::Describe(ComponentTypeBuilder<CharacterMotor>& t) {
  t.Name("CharacterMotor");
  t.Requires<RigidBody>();
  t.Field("sidescroller", &CharacterMotor::sidescroller);
  t.Field("currentSpeed", &CharacterMotor::currentSpeed);
  t.Field("DistanceToTarget", &CharacterMotor::DistanceToTarget);
}

void CharacterMotor::OnCreate() {
  RigidBody* body = Object().GetComponent<RigidBody>();
  rigidbody_ = body;
  if (body) {
    body->interpolation = RigidBodyInterpolation::Interpolate;
    // Contacts can no longer tip the character over; its heading changes through `MoveRotation`
    // instead.
    body->constraints = sidescroller
                            ? RigidBodyConstraints::FreezeRotation | RigidBodyConstraints::FreezePositionZ
                            : RigidBodyConstraints::FreezeRotation;
  }

  Collider* collider = Object().GetComponent<Collider>();
  // The material's name is the test for "none assigned", so a material that carries the default
  // name is replaced as well.
  if (!collider || collider->GetMaterial().name != kDefaultPhysicsMaterialName) return;
  PhysicsMaterial frictionless;
  frictionless.name = "Frictionless";
  // With Multiply, a coefficient of zero makes the product zero whatever the other surface has, so
  // the character does not stick to walls.
  frictionless.frictionCombine = PhysicsMaterialCombine::Multiply;
  frictionless.bounceCombine = PhysicsMaterialCombine::Multiply;
  frictionless.dynamicFriction = 0;
  frictionless.staticFriction = 0;
  collider->material = frictionless;
  Log::Warning(
      "No physics material found for CharacterMotor, a frictionless one has been created and "
      "assigned",
      ContextPath());
}

RigidBody* CharacterMotor::Body() const { return rigidbody_.Get(); }

bool CharacterMotor::MoveTo(Vec3 destination, float acceleration, float stopDistance, bool ignoreY) {
  Vec3 relative = destination - GetTransform().Position();
  if (ignoreY) relative.y = 0;
  // Stored before the arrival test, so the distance is current even when nothing is pushed or
  // there is no body.
  DistanceToTarget = glm::length(relative);
  if (DistanceToTarget <= stopDistance) return true;
  if (RigidBody* body = Body()) {
    float dt = GetEngine().GetTime().DeltaTime();
    // The direction has unit length, so the push does not depend on distance: an acceleration of
    // 70 with a step of 0.02 s adds 1.4 m/s.
    body->AddForce(SafeNormalize(relative) * acceleration * dt, ForceMode::VelocityChange);
  }
  return false;
}

void CharacterMotor::RotateToVelocity(float turnSpeed, bool ignoreY) {
  RigidBody* body = Body();
  if (!body) return;
  Vec3 v = body->Velocity();
  if (ignoreY) v.y = 0;
  float speed = glm::length(v);
  // Very slow motion has an unsteady heading. Written as a negated comparison, the test also
  // rejects a NaN speed.
  if (!(speed > 0.1f)) return;
  // Speed multiplies the fraction: at 5 m/s with a turn speed of 5 and a step of 0.02 s, half of
  // the remaining turn is made.
  TurnTowards(v, speed * turnSpeed * GetEngine().GetTime().DeltaTime());
}

void CharacterMotor::RotateToDirection(Vec3 lookDir, float turnSpeed, bool ignoreY) {
  Vec3 p = GetTransform().Position();
  if (ignoreY) {
    lookDir.y = 0;
    // Both heights are dropped, not just the target's; otherwise the difference would tilt the
    // character by its own height.
    p.y = 0;
  }
  TurnTowards(lookDir - p, GetEngine().GetTime().DeltaTime() * turnSpeed);
}

void CharacterMotor::TurnTowards(Vec3 direction, float fraction) {
  RigidBody* body = Body();
  // Facing a point at the own position has no heading: keep the current one.
  if (!body || glm::length(direction) < kMinDirectionLength) return;
  Quat target = LookRotation(direction, kWorldUp);
  body->MoveRotation(SlerpClamped(GetTransform().Rotation(), target, fraction));
}

void CharacterMotor::ManageSpeed(float deceleration, float maxSpeed, bool ignoreY) {
  RigidBody* body = Body();
  if (!body) return;
  currentSpeed = body->Velocity();
  if (ignoreY) currentSpeed.y = 0;
  if (!(glm::length(currentSpeed) > 0)) return;
  float dt = GetEngine().GetTime().DeltaTime();
  // The brake is a share of the velocity: a deceleration of 8 with a step of 0.02 s takes off 16%,
  // or 32% when the limit test below adds it again. With Y ignored, falling speed is left alone.
  Vec3 brake = -currentSpeed * deceleration * dt;
  body->AddForce(brake, ForceMode::VelocityChange);
  // Velocity changes act when the step integrates, so this reads the same velocity as above,
  // in full: a fast fall counts against the limit even when Y is ignored for the braking.
  if (glm::length(body->Velocity()) > maxSpeed) body->AddForce(brake, ForceMode::VelocityChange);
}

}  // namespace ct
