#pragma once
// Axis-aligned boxes.

#include <algorithm>

#include "engine/core/Math.h"

namespace ct {

/// An axis-aligned box given by its centre and half-size.
struct Bounds {
  Vec3 center{0, 0, 0};
  /// Half the size along each axis.
  Vec3 extents{0, 0, 0};

  Vec3 Size() const { return extents * 2.0f; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  /// The box from two corners.
  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  /// Grows to contain `point`.
  void Encapsulate(Vec3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
  }
  /// The world box around this box carried by `matrix` (its eight corners).
  Bounds Transformed(const Mat4& matrix) const {
    Vec3 c = Vec3(matrix * Vec4(center, 1));
    Vec3 e{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vec3(matrix[axis]) * extents[axis]);
    return {c, e};
  }
};

}  // namespace ct
