#pragma once
// The movement component of every walking character: it turns a destination or a direction
// into velocity changes on the character's rigid body and into smooth turns of its rotation.

#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"

namespace ct {

class RigidBody;

/// Drives the rigid body on its own object. It decides nothing: its users call it every step
/// with their own target and tuning. At creation it freezes the body's rotation (and, for a
/// side-scroller, its Z position), turns on interpolation, and gives a collider that has no
/// material of its own a frictionless one. Adding it adds a RigidBody where none is present.
class CharacterMotor final : public Component {
 public:
  /// Its field table ("sidescroller", "currentSpeed", "DistanceToTarget") and companions.
  static void Describe(ComponentTypeBuilder<CharacterMotor>& t);

  /// Read once, at creation: also freezes the body's position along Z.
  bool sidescroller = false;
  /// World velocity as the last ManageSpeed call read it, with Y set to 0 when that call
  /// ignored Y. Run-time state.
  Vec3 currentSpeed{0, 0, 0};
  /// Distance from the own position to the destination of the last MoveTo call, in the
  /// horizontal plane when that call ignored Y. Run-time state.
  float DistanceToTarget = 0;

  /// Pushes the body towards the world point `destination` with a velocity change of
  /// `acceleration` × time step (mass-independent). Returns true, without pushing, when the
  /// body is within `stopDistance` of it.
  bool MoveTo(Vec3 destination, float acceleration, float stopDistance, bool ignoreY);
  /// Turns the body towards the direction it moves in, faster the faster it moves; below
  /// 0.1 m/s it does not turn.
  void RotateToVelocity(float turnSpeed, bool ignoreY);
  /// Turns the body to face the world point `lookDir` (a point, not a direction), by the
  /// fraction time step × `turnSpeed` of the remaining turn.
  void RotateToDirection(Vec3 lookDir, float turnSpeed, bool ignoreY);
  /// Takes the fraction `deceleration` × time step off the body's (horizontal) speed, and the
  /// same again in a step that begins above `maxSpeed`: a soft limit, never a clamp.
  void ManageSpeed(float deceleration, float maxSpeed, bool ignoreY);

  /// Sets up the body (interpolation, constraints) and the collider's material.
  void OnCreate() override;

 private:
  RigidBody* Body() const;
  void TurnTowards(Vec3 direction, float fraction);

  Handle<RigidBody> rigidbody_;
};

}  // namespace ct
