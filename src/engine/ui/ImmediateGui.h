#pragma once
// Drawing from a component's GUI pass: textures stretched over rectangles, tinted by the
// current colour and turned by the current rotation. Pixels from the top-left corner, y down.
//
//   void RadarSystem1::OnGui() {
//     ImmediateGui* gui = ImmediateGui::For(*this);
//     if (!gui) return;
//     gui->SetColor({1, 1, 1, 0.5f});
//     gui->RotateAroundPivot(-yaw, centre);
//     gui->DrawTexture({corner, {side, side}}, compassBase);
//   }

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SlotTable.h"
#include "engine/render/TextureRef.h"
#include "engine/ui/UiRect.h"

namespace ct {

class Component;
class UiSystem;

/// One texture drawn in a drawing pass, as it lands on screen.
struct GuiDrawCommand {
  TextureRef texture;
  /// Corners on screen, pixels: top-left, top-right, bottom-right, bottom-left of the rectangle
  /// as given, after the rotation.
  std::array<Vec2, 4> corners;
  Color color;
};

/// The immediate-mode GUI of the current pass. Only the drawing pass paints; in the layout
/// pass every call does nothing. The colour starts white and the rotation at none for each
/// component's GUI call.
class ImmediateGui {
 public:
  /// The GUI for `caller`'s GUI call, with its state reset when the caller or the pass has
  /// changed since the last call; null when the engine has no UI system. Valid for this call.
  static ImmediateGui* For(Component& caller);

  /// Tints every texture drawn after it, alpha included.
  void SetColor(Color color) { color_ = color; }
  Color GetColor() const { return color_; }
  /// Turns all later drawing of this call by `degrees` (clockwise on screen) about `pivot`
  /// (pixels); turns add up.
  void RotateAroundPivot(float degrees, Vec2 pivot);
  /// Stretches `texture` over `rect`. An empty texture draws nothing.
  void DrawTexture(const ScreenRect& rect, const TextureRef& texture);

  /// Made by the UiSystem that owns it.
  explicit ImmediateGui(UiSystem& owner) : owner_(owner) {}

  /// What the drawing passes of the current frame have drawn so far, in order.
  const std::vector<GuiDrawCommand>& DrawnThisFrame() const { return drawn_; }

 private:
  friend class UiSystem;
  void BeginFrame() { drawn_.clear(); }
  void Reset();

  UiSystem& owner_;  // the owner
  SlotId caller_;  // whose GUI call the state belongs to
  int pass_ = 0;
  Color color_{1, 1, 1, 1};
  /// Screen transform of this call, as a 3×3 matrix on (x, y, 1).
  glm::mat3 matrix_{1};
  std::vector<GuiDrawCommand> drawn_;
};

}  // namespace ct
