#pragma once
// Triangle meshes in memory, and the shapes made in code: "box", "sphere", "capsule", "cylinder",
// "gem", "ramp", "quad" and "plane".

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Bounds.h"

namespace ct {

/// One corner of a triangle.
struct MeshVertex {
  /// Model-space position.
  Vec3 position{0, 0, 0};
  /// Model-space unit normal, pointing out of the surface.
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
};

/// A triangle list. Each triangle (a, b, c) is wound so that cross(b − a, c − a) points out of
/// the surface, the same way as its normals.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  /// Model-space box around every vertex.
  Bounds bounds;
  /// The same shape with fewer triangles, drawn when it looks small on screen; null if none.
  /// Owned with this mesh's table of built-in meshes.
  const MeshData* lowDetail = nullptr;

  /// Recomputes `bounds` from the vertices.
  void ComputeBounds();
};

/// A unit cube centred on the origin (−0.5..0.5 on each axis); each face maps the whole texture.
MeshData MakeBoxMesh();
/// A sphere of radius 0.5 with `segments` around and `rings` from pole to pole.
MeshData MakeSphereMesh(int segments = 16, int rings = 10);
/// A capsule along y: radius 0.5, height 2 end to end.
MeshData MakeCapsuleMesh(int segments = 16, int capRings = 5);
/// A cylinder along y: radius 0.5, height 2, with flat caps.
MeshData MakeCylinderMesh(int segments = 16);
/// A cut gem with flat facets: 1 tall (y −0.5..0.5), 0.8 across at its girdle.
MeshData MakeGemMesh(int facets = 8);
/// A wedge filling the lower half of the unit cube along a slope: the floor is the cube's
/// bottom face, the far face (z = 0.5) is upright, and the slope climbs from y −0.5 at z −0.5
/// to y 0.5 at z 0.5.
MeshData MakeRampMesh();
/// A 1×1 square in the xy plane, facing −z (seen by a camera looking along +z).
MeshData MakeQuadMesh();
/// A 10×10 square in the xz plane, facing up.
MeshData MakePlaneMesh();

/// The shape made in code under `name`, or null for any other name. Built once; valid for
/// the life of the program.
const MeshData* FindBuiltinMesh(std::string_view name);

}  // namespace ct
