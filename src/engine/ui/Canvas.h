#pragma once
// The root of a retained UI: its elements are the scene objects below it.

#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// A UI drawn over the whole screen. Elements below it are laid out in reference pixels, scaled
/// so that the reference resolution fills the screen: by the width's ratio (match 0), the
/// height's (match 1) or a blend between them. Canvases and their elements draw in scene order,
/// later ones on top.
class Canvas final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Canvas>& t);

  /// The screen size the UI was designed for, in pixels.
  Vec2 referenceResolution{1280, 720};
  /// 0: scale by the width ratio; 1: by the height ratio; between: a blend of the two.
  float matchWidthOrHeight = 0;
  /// Whether the keyboard and gamepad move a focus between its buttons and press them (a menu
  /// or a panel); off leaves those keys to the game.
  bool navigation = false;

  /// Screen pixels per reference pixel on a screen of `screenSize` pixels.
  float ScaleFor(Vec2 screenSize) const;
};

}  // namespace ct
