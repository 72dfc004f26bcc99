#pragma once
// A capsule-shaped collider: a cylinder with half-sphere caps.

#include "engine/physics/Collider.h"

namespace ct {

/// The local axis a capsule runs along. The numbers are the ones scene data uses.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

/// A capsule around `center` (local space) along `axis`, `height` long caps included (never
/// shorter than its diameter). The height is scaled by the object's scale along the axis, the
/// radius by the larger of the other two.
class CapsuleCollider final : public Collider {
 public:
  /// Field table: "isTrigger", "material", "center", "radius", "height", "axis".
  static void Describe(ComponentTypeBuilder<CapsuleCollider>& t) {
    t.Name("CapsuleCollider");
    DescribeCommon(t);
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius, kColliderSizeRange);
    t.Field("height", &CapsuleCollider::height, kColliderSizeRange);
    t.Field("axis", &CapsuleCollider::axis);
  }

  /// Local position of the capsule's centre.
  Vec3 center{0, 0, 0};
  /// Metres, before scale.
  float radius = 0.5f;
  /// Whole length along the axis, caps included, before scale.
  float height = 2;
  /// The local axis it runs along.
  CapsuleAxis axis = CapsuleAxis::Y;

  /// The shape from the fields.
  ColliderShape Shape() const override {
    return {.kind = ColliderShape::Kind::Capsule,
            .center = center,
            .radius = radius,
            .height = height,
            .axis = int(axis)};
  }
  /// The other fields of such a shape are those Shape() leaves as they are.
  bool HasShape(const ColliderShape& shape) const override {
    return shape.kind == ColliderShape::Kind::Capsule && shape.center == center &&
           shape.radius == radius && shape.height == height && shape.axis == int(axis);
  }
};

}  // namespace ct
