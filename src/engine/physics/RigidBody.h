#pragma once
// The rigid body component: a scene object moved by the physics world. Its colliders (on the
// object and on descendants without a nearer body) give it its shape.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/SlotTable.h"
#include "engine/scene/ComponentType.h"

namespace ct {

class PhysicsWorld;

/// How AddForce and AddTorque read their vector. The numbers are the ones scene data uses.
enum class ForceMode {
  /// Newtons (newton metres) held for one step: Δv = F / m × step.
  Force = 0,
  /// Newton seconds, at once: Δv = J / m.
  Impulse = 1,
  /// Metres per second (radians per second), at once, whatever the mass: Δv = v.
  VelocityChange = 2,
  /// Metres per second² (radians per second²) held for one step, whatever the mass: Δv = a × step.
  Acceleration = 5,
};

/// What the drawn pose between two physics steps is. The numbers are the ones scene data uses.
enum class RigidBodyInterpolation {
  /// The pose of the last step.
  None = 0,
  /// Between the poses of the last two steps (one step behind, smooth).
  Interpolate = 1,
  /// The pose of the last step carried forward by the body's velocity.
  Extrapolate = 2,
};

/// Axes the solver may not move or turn a body along, in world axes; bit flags with the numbers
/// scene data uses.
enum class RigidBodyConstraints : int {
  /// Free on every axis.
  None = 0,
  /// No motion along world x, y or z.
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  /// No turning about world x, y or z.
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  /// All three position axes (14), all three rotation axes (112), everything (126).
  FreezePosition = 2 | 4 | 8,
  FreezeRotation = 16 | 32 | 64,
  FreezeAll = 2 | 4 | 8 | 16 | 32 | 64,
};

/// Both sets of flags.
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return RigidBodyConstraints(int(a) | int(b));
}
/// The flags in both sets.
constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
  return RigidBodyConstraints(int(a) & int(b));
}
/// Whether every flag of `flags` is set in `set`.
constexpr bool HasConstraints(RigidBodyConstraints set, RigidBodyConstraints flags) {
  return (int(set) & int(flags)) == int(flags);
}

/// A world position and rotation.
struct Pose {
  /// World position.
  Vec3 position{0, 0, 0};
  /// World rotation.
  Quat rotation{1, 0, 0, 0};
};

/// A body simulated by the physics world. Fields are read at every physics step, so game code
/// may change them at any time. Velocities and forces act in world axes unless named
/// "relative". The body is in the world while its object is active in the scene (its own
/// `enabled` switch changes nothing); before its object is first active, reads give zero and
/// writes are ignored. Its centre of mass is its object's origin.
class RigidBody final : public Component {
 public:
  /// Field table: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "interpolation",
  /// "constraints".
  static void Describe(ComponentTypeBuilder<RigidBody>& t);

  /// Kilograms; values below 1e-7 count as 1e-7.
  float mass = 1;
  /// Linear damping per step: v ← v / (1 + drag × step).
  float drag = 0;
  /// Angular damping per step, as `drag`.
  float angularDrag = 0.05f;
  /// Whether the world's gravity pulls it.
  bool useGravity = true;
  /// Moved only by MovePosition, MoveRotation and its transform; pushes dynamic bodies.
  bool isKinematic = false;
  /// How DrawnPose reads between steps.
  RigidBodyInterpolation interpolation = RigidBodyInterpolation::None;
  /// Axes the solver may not move or turn it along.
  RigidBodyConstraints constraints = RigidBodyConstraints::None;

  /// World velocity in metres per second: the value set last, or the one the last step left.
  /// Forces added since the last step are not in it.
  Vec3 Velocity() const;
  /// Takes effect at once: later reads return it, and the next step moves with it.
  void SetVelocity(Vec3 worldVelocity);
  /// World angular velocity in radians per second.
  Vec3 AngularVelocity() const;
  /// Takes effect at once, like SetVelocity.
  void SetAngularVelocity(Vec3 worldRadiansPerSecond);

  /// Adds a push in world axes; it acts when the next step integrates (see ForceMode).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// As AddForce, with the vector in the body's own axes (turned by its rotation now).
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  /// Adds a turning push about world axes; it acts when the next step integrates.
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// As AddTorque, about the body's own axes.
  void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

  /// Kinematic body: reaches `worldPosition` during the next step, reads that step's
  /// displacement ÷ step length as its velocity and pushes what is in the way. Dynamic body:
  /// is placed there at the next step. The last call before a step wins.
  void MovePosition(Vec3 worldPosition);
  /// As MovePosition, for the rotation. Turns the body even when its rotation is frozen.
  void MoveRotation(Quat worldRotation);

  /// The pose of the last step (or of the transform, when game code has moved it since).
  Pose CurrentPose() const;
  /// The pose to draw between steps: `stepFraction` is how far the frame lies past the last
  /// step, 0..1 (Time::StepFraction()), read according to `interpolation`.
  Pose DrawnPose(float stepFraction) const;

  /// Whether the world has put the body to rest (it wakes when touched, pushed or moved).
  bool IsSleeping() const;
  /// Puts a resting body back into motion.
  void WakeUp();

  /// The engine's physics world: the one it was put into, once it has been.
  PhysicsWorld& World() const;

  /// Puts the body into the engine's physics world.
  void OnCreate() override;
  /// Takes it out again; its colliders become static scenery or join another body.
  void OnRemove() override;

 private:
  friend class PhysicsWorld;
  SlotId physicsId_;
  /// The world it was put into; systems outlive the scene's components.
  PhysicsWorld* world_ = nullptr;
};

}  // namespace ct
