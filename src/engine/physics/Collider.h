#pragma once
// Colliders: the shapes of bodies and of static scenery, and the trigger volumes. The base class
// here; BoxCollider, SphereCollider, CapsuleCollider and MeshCollider give the shapes. Also the
// contact report that collision hooks receive.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SlotTable.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/core/Bounds.h"
#include "engine/scene/ComponentType.h"

namespace ct {

class RigidBody;
class SceneObject;
class Transform;

/// The sizes (metres, before scale) a collider's shape fields may take: none, up to 10 km.
inline constexpr FieldRange kColliderSizeRange{0, 1e4};

/// One point where two colliders touch, as seen by the collider that receives the report.
struct ContactPoint {
  /// World position, between the two surfaces.
  Vec3 point{0, 0, 0};
  /// World unit normal, pointing away from the other collider (towards the receiver).
  Vec3 normal{0, 1, 0};
  /// Distance between the surfaces: negative when they overlap.
  float separation = 0;
};

/// What a contact report (OnCollisionEnter/Stay/Exit) carries. Everything in it is valid for the
/// call only.
struct Collision {
  /// The other collider.
  Collider* collider = nullptr;
  /// The other collider's rigid body, or null for static scenery.
  RigidBody* rigidBody = nullptr;
  /// The other body's velocity minus the receiver's (world, metres per second), taken in the
  /// step of first contact before the solver answered it. The same in every report of the pair.
  Vec3 relativeVelocity{0, 0, 0};
  /// The touching points of this step (empty in an exit report).
  std::span<const ContactPoint> contacts;

  /// The other collider's scene object.
  SceneObject& Object() const;
  /// The transform of the other's rigid body, or of the other collider when it has none.
  Transform& GetTransform() const;
};

/// What a collider is made of, in its object's local space before the object's scale.
struct ColliderShape {
  /// The four shapes.
  enum class Kind { Box = 0, Sphere = 1, Capsule = 2, Mesh = 3 };
  /// Which of them this is.
  Kind kind = Kind::Box;
  /// Local position of the shape's centre (not used by meshes).
  Vec3 center{0, 0, 0};
  /// Box: full size along each axis.
  Vec3 size{1, 1, 1};
  /// Sphere and capsule radius.
  float radius = 0.5f;
  /// Capsule: whole length along its axis, caps included.
  float height = 2;
  /// Capsule: 0 x, 1 y, 2 z.
  int axis = 1;
  /// Mesh: the collider's own lists, and a number that changes whenever they are replaced.
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<int>* triangles = nullptr;
  uint32_t meshVersion = 0;

  bool operator==(const ColliderShape&) const = default;
};

/// Base of the collider components. A collider belongs to the nearest rigid body on its own
/// object or an ancestor; without one it is static scenery. It takes part in physics while it
/// is enabled and its object is active in the scene.
class Collider : public Component {
 public:
  /// A trigger volume reports overlaps (OnTrigger*) and stops nothing.
  ComponentFlag isTrigger{*this, false};
  /// The collider's own surface material; none means the default material.
  std::optional<PhysicsMaterial> material;

  /// The surface in use: the own material, or the default one named "Default (Instance)".
  /// Valid until `material` changes.
  const PhysicsMaterial& GetMaterial() const;
  /// World axis-aligned box around the collider, from its transform as it is now.
  Bounds WorldBounds() const;
  /// The rigid body this collider belongs to, or null. Valid for the current call.
  RigidBody* AttachedRigidBody() const;

  /// The shape as the physics world reads it at every step.
  virtual ColliderShape Shape() const = 0;
  /// Whether Shape() equals `shape`, which is a default ColliderShape or one that Shape() gave
  /// before: the physics world asks this of every collider at every step.
  virtual bool HasShape(const ColliderShape& shape) const { return Shape() == shape; }

  /// Puts the collider into the engine's physics world.
  void OnCreate() override;
  /// Takes it out; pairs touching it were reported as exits just before (when destroyed).
  void OnRemove() override;

 protected:
  Collider() = default;
  /// Switched on or off, or made a trigger or a solid: queries must see it at once.
  void OnFlagSwitched() override;
  /// Adds the fields every collider has ("isTrigger", "material") to a shape's field table.
  template <class T>
  static void DescribeCommon(ComponentTypeBuilder<T>& t) {
    t.template Field<ComponentFlag>("isTrigger",
                                    static_cast<ComponentFlag T::*>(&Collider::isTrigger));
    t.template Field<std::optional<PhysicsMaterial>>(
        "material", static_cast<std::optional<PhysicsMaterial> T::*>(&Collider::material));
  }

 private:
  friend class PhysicsWorld;
  SlotId physicsId_;
};

}  // namespace ct
