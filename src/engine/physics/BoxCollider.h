#pragma once
// A box-shaped collider.

#include "engine/physics/Collider.h"

namespace ct {

/// A box, centred at `center` in its object's local space, `size` long along the local axes
/// (both scaled by the object's scale). The default is the unit cube.
class BoxCollider final : public Collider {
 public:
  /// Field table: "isTrigger", "material", "center", "size".
  static void Describe(ComponentTypeBuilder<BoxCollider>& t) {
    t.Name("BoxCollider");
    DescribeCommon(t);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size, kColliderSizeRange);
  }

  /// Local position of the box's centre.
  Vec3 center{0, 0, 0};
  /// Full size along the local axes.
  Vec3 size{1, 1, 1};

  /// The shape from the fields.
  ColliderShape Shape() const override {
    return {.kind = ColliderShape::Kind::Box, .center = center, .size = size};
  }
  /// The other fields of such a shape are those Shape() leaves as they are.
  bool HasShape(const ColliderShape& shape) const override {
    return shape.kind == ColliderShape::Kind::Box && shape.center == center && shape.size == size;
  }
};

}  // namespace ct
