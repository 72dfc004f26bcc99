#pragma once
// A sphere-shaped collider.

#include "engine/physics/Collider.h"

namespace ct {

/// A sphere around `center` (local space). Its radius is scaled by the largest axis of the
/// object's scale.
class SphereCollider final : public Collider {
 public:
  /// Field table: "isTrigger", "material", "center", "radius".
  static void Describe(ComponentTypeBuilder<SphereCollider>& t) {
    t.Name("SphereCollider");
    DescribeCommon(t);
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius, kColliderSizeRange);
  }

  /// Local position of the sphere's centre.
  Vec3 center{0, 0, 0};
  /// Metres, before scale.
  float radius = 0.5f;

  /// The shape from the fields.
  ColliderShape Shape() const override {
    return {.kind = ColliderShape::Kind::Sphere, .center = center, .radius = radius};
  }
  /// The other fields of such a shape are those Shape() leaves as they are.
  bool HasShape(const ColliderShape& shape) const override {
    return shape.kind == ColliderShape::Kind::Sphere && shape.center == center &&
           shape.radius == radius;
  }
};

}  // namespace ct
