#pragma once
// A joint that holds its object's rigid body fixed to another body, or to the world.

#include <limits>

#include "engine/core/Math.h"
#include "engine/core/SlotTable.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"

namespace ct {

/// Break limit of a joint that never breaks.
inline constexpr float kUnbreakable = std::numeric_limits<float>::max();

/// Keeps its object's rigid body where it is relative to `connectedBody` (or to the world, while
/// that is empty or gone), from the first physics step after the joint is made or reconnected.
/// When the joint's force or torque in a step exceeds a break limit, the world removes the
/// joint: it holds nothing from then on, IsBroken() reads true, and the component is destroyed,
/// so handles to it read as gone after this frame. Linked bodies do not collide with each other.
/// Its own `enabled` switch changes nothing: it holds while its object is active in the scene.
class FixedJoint final : public Component {
 public:
  /// Field table: "connectedBody", "breakForce", "breakTorque". Adding a joint adds a rigid
  /// body if missing.
  static void Describe(ComponentTypeBuilder<FixedJoint>& t) {
    t.Name("FixedJoint");
    t.Requires<RigidBody>();
    t.Field("connectedBody", &FixedJoint::connectedBody);
    t.Field("breakForce", &FixedJoint::breakForce);
    t.Field("breakTorque", &FixedJoint::breakTorque);
  }

  /// The body held to; empty holds to the world. Read at every step.
  Handle<RigidBody> connectedBody;
  /// Newtons the joint may carry.
  float breakForce = kUnbreakable;
  /// Newton metres the joint may carry.
  float breakTorque = kUnbreakable;

  /// Whether a break limit was exceeded.
  bool IsBroken() const { return broken_; }
  /// Force the joint put on its own body in the last step (world, newtons).
  Vec3 CurrentForce() const { return force_; }
  /// Torque the joint put on its own body in the last step (world, newton metres).
  Vec3 CurrentTorque() const { return torque_; }

  /// Registers the joint; it takes hold at the next physics step.
  void OnCreate() override;
  /// Lets go.
  void OnRemove() override;

 private:
  friend class PhysicsWorld;
  SlotId physicsId_;
  bool broken_ = false;
  Vec3 force_{0, 0, 0};
  Vec3 torque_{0, 0, 0};
};

}  // namespace ct
