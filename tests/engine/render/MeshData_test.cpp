// The shapes made in code: sizes, outward winding and normals.

#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

namespace ct::test {
namespace {

constexpr float kSizeTolerance = 1e-4f;

struct ShapeCase {
  const char* name;
  Vec3 size;
  /// Every built-in shape but the flat ones is closed and convex about its centre.
  bool solid;
};

const ShapeCase kShapes[] = {
    {"box", {1, 1, 1}, true},        {"sphere", {1, 1, 1}, true},  {"capsule", {1, 2, 1}, true},
    {"cylinder", {1, 2, 1}, true},   {"gem", {0.8f, 1, 0.8f}, true}, {"ramp", {1, 1, 1}, true},
    {"quad", {1, 1, 0}, false},      {"plane", {10, 0, 10}, false},
};

TEST(BuiltinMeshes, HaveTheirDocumentedSizes) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    const MeshData* mesh = FindBuiltinMesh(c.name);
    ASSERT_NE(mesh, nullptr);
    Vec3 size = mesh->bounds.Size();
    // Round shapes with facets reach their radius only at their corners.
    EXPECT_NEAR(size.x, c.size.x, 0.02f);
    EXPECT_NEAR(size.y, c.size.y, kSizeTolerance);
    EXPECT_NEAR(size.z, c.size.z, 0.02f);
  }
  EXPECT_EQ(FindBuiltinMesh("teapot"), nullptr);
}

TEST(BuiltinMeshes, TrianglesAndNormalsFaceOutwards) {
  for (const ShapeCase& c : kShapes) {
    for (const MeshData* detail = FindBuiltinMesh(c.name); detail; detail = detail->lowDetail) {
    SCOPED_TRACE(std::string(c.name) + (detail == FindBuiltinMesh(c.name) ? "" : " (low detail)"));
    const MeshData& mesh = *detail;
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // A point inside every convex shape: the mean of its corners.
    Vec3 centre{0, 0, 0};
    for (const MeshVertex& v : mesh.vertices) centre += v.position / float(mesh.vertices.size());
    int inward = 0, badNormals = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
      Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      Vec3 middle = (a.position + b.position + d.position) / 3.0f;
      if (c.solid && glm::dot(face, middle - centre) <= 0) ++inward;
      for (const MeshVertex* v : {&a, &b, &d}) {
        if (std::abs(glm::length(v->normal) - 1) > 1e-4f || glm::dot(v->normal, face) <= 0) ++badNormals;
      }
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(badNormals, 0);
    }
  }
}

TEST(BuiltinMeshes, QuadFacesACameraLookingAlongZ) {
  const MeshData& quad = *FindBuiltinMesh("quad");
  for (const MeshVertex& v : quad.vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

TEST(Bounds, TransformedByScaleRotationAndMove) {
  Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  Mat4 m = glm::translate(Mat4(1), Vec3(1, 2, 3)) * glm::mat4_cast(AngleAxis(90, kWorldUp)) *
           glm::scale(Mat4(1), Vec3(2, 1, 4));
  Bounds b = unit.Transformed(m);
  EXPECT_NEAR(b.center.x, 1, kSizeTolerance);
  EXPECT_NEAR(b.center.z, 3, kSizeTolerance);
  // Turned a quarter about y, the 2-wide x side now lies along z and the 4-deep z side along x.
  EXPECT_NEAR(b.Size().x, 4, kSizeTolerance);
  EXPECT_NEAR(b.Size().y, 1, kSizeTolerance);
  EXPECT_NEAR(b.Size().z, 2, kSizeTolerance);
}

}  // namespace
}  // namespace ct::test
