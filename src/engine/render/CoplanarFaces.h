#pragma once
// Finding drawn faces that lie on top of each other: two faces in one plane, facing the same
// way and overlapping, flicker in the depth test (z-fighting) as the camera moves.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ct {

class Scene;

/// Faces nearer to one plane than this (metres along their normal) count as coplanar. The
/// depth buffer (24 bits, near plane 0.3 m) tells faces about 2 mm apart at 100 m, so nearer
/// ones flicker as the camera moves across the town; blocks keep touching faces at least this
/// far apart, or leave one of them out.
inline constexpr float kCoplanarDistance = 0.01f;
/// Overlaps smaller than this (square metres) are edges that merely touch.
inline constexpr float kCoplanarMinOverlapArea = 1e-4f;

/// Two objects whose drawn faces lie on top of each other.
struct CoplanarFaces {
  /// Paths of the two objects in the scene ("Level/Ground"), the first earlier in the tree.
  std::string first;
  std::string second;
  /// World unit normal of the faces (both face this way).
  Vec3 normal{0, 1, 0};
  /// A point of the shared area, in world space.
  Vec3 point{0, 0, 0};
  /// Area of the overlap in square metres (of the first such pair of faces found).
  float area = 0;
};

/// Every pair of objects in `scene` (active or not) whose "box" or "plane" meshes have faces
/// that face the same way, lie within kCoplanarDistance of one plane and overlap by at least
/// kCoplanarMinOverlapArea. One entry per pair of objects, in tree order.
std::vector<CoplanarFaces> FindCoplanarFaces(const Scene& scene);

/// One line naming the pair and where they meet, for the asset check.
std::string DescribeCoplanarFaces(const CoplanarFaces& faces);

}  // namespace ct
