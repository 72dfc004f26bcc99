#pragma once
// Where a UI element sits: a rectangle laid out against its parent's (or, at the top, the
// canvas's reference resolution), so the UI scales with the window.
//
// Screen axes: x to the right, y DOWN, origin at the top-left corner; (0, 0) anchors are the
// parent's top-left, (1, 1) its bottom-right. Lengths are reference pixels, multiplied by the
// canvas's scale on screen.

#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// A rectangle in screen pixels.
struct ScreenRect {
  /// Top-left corner.
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  Vec2 Max() const { return min + size; }
  Vec2 Centre() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
};

/// The layout of a UI element's object. Every UI element needs one (it is added with them).
///
/// The anchors pick a part of the parent's rectangle: the same point for both (a fixed-size
/// element placed relative to that point), or two points (an element that stretches with its
/// parent, `size` then adding to the stretched size). `position` moves the element's pivot
/// away from the anchor point.
class UiRect final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<UiRect>& t);

  /// Anchor corners in the parent, 0..1 (x from the left, y from the top).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of the element, 0..1 of its own size, that `position` places.
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor point, in reference pixels (y down).
  Vec2 position{0, 0};
  /// Size in reference pixels, added to the anchors' span when they stretch.
  Vec2 size{100, 100};

  /// Where the element was laid out on screen at the last UI pass (pixels).
  const ScreenRect& ScreenRectangle() const { return screenRect_; }

  /// Lays this rectangle out in `parent` (screen pixels) at `scale` screen pixels per
  /// reference pixel, and remembers the result.
  ScreenRect Layout(const ScreenRect& parent, float scale);

 private:
  ScreenRect screenRect_;
};

}  // namespace ct
