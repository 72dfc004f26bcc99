#pragma once
// Text placed in the world, as a flat label.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// Which point of the text block sits at the object's position.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

/// How lines of several lines line up with each other.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

/// A 3D text label in its object's xy plane, read from its −z side (by a camera looking along
/// the object's +z). Drawn in its material colour, unlit, blended by alpha.
class WorldText final : public Renderer {
 public:
  static void Describe(ComponentTypeBuilder<WorldText>& t);

  /// The text; '\n' starts a new line.
  std::string text;
  /// Height of one line in the object's units (before its scale).
  float characterSize = 1;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace ct
