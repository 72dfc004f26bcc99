#pragma once
// A box-shaped collider.

#include "engine/physics/Collider.h"

namespace ct {

/// A box, centred at `center` in its object's local space, `size` long along the local axes
/// (both scaled by the object's scale). The default is the unit cube.
class BoxCollider final : public Collider {
 public:
  static void Describe(ComponentTypeBuilder<BoxCollider>& t) {
    t.Name("BoxCollider");
    DescribeCommon(t);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
  }

  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  ColliderShape Shape() const override {
    return {.kind = ColliderShape::Kind::Box, .center = center, .size = size};
  }
};

}  // namespace ct
