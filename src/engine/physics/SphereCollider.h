#pragma once
// A sphere-shaped collider.

#include "engine/physics/Collider.h"

namespace ct {

/// A sphere around `center` (local space). Its radius is scaled by the largest axis of the
/// object's scale.
class SphereCollider final : public Collider {
 public:
  static void Describe(ComponentTypeBuilder<SphereCollider>& t) {
    t.Name("SphereCollider");
    DescribeCommon(t);
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
  }

  Vec3 center{0, 0, 0};
  float radius = 0.5f;

  ColliderShape Shape() const override {
    return {.kind = ColliderShape::Kind::Sphere, .center = center, .radius = radius};
  }
};

}  // namespace ct
