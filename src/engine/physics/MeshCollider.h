#pragma once
// A collider made of triangles, for static scenery.

#include <vector>

#include "engine/physics/Collider.h"

namespace ct {

/// Triangles in its object's local space (scaled by the object's scale). Static scenery only:
/// under a rigid body it takes no part in physics (a warning says so once). A triangle a, b, c
/// faces along (b − a) × (c − a); rays hit triangles from the side they face only.
class MeshCollider final : public Collider {
 public:
  /// Field table: "isTrigger", "material", "vertices", "triangles".
  static void Describe(ComponentTypeBuilder<MeshCollider>& t) {
    t.Name("MeshCollider");
    DescribeCommon(t);
    t.Field("vertices", &MeshCollider::vertices_);
    t.Field("triangles", &MeshCollider::triangles_);
  }

  /// Replaces the triangles: three indices into `vertices` per triangle.
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ++version_;
  }
  /// Local corner positions.
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  /// Three indices into Vertices() per triangle.
  const std::vector<int>& Triangles() const { return triangles_; }

  /// The shape from the fields.
  ColliderShape Shape() const override {
    return {.kind = ColliderShape::Kind::Mesh,
            .vertices = &vertices_,
            .triangles = &triangles_,
            .meshVersion = version_};
  }

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  uint32_t version_ = 0;
};

}  // namespace ct
