#pragma once
// The on-screen touch controls: a steering stick (bottom left), a camera-orbit strip (bottom
// middle) and the "Jump" and "Grab" buttons (bottom right). Fingers and the mouse both work
// them. Sizes follow the shorter side of the screen, so they fit phones and windows alike.

#include <map>

#include "engine/input/DeviceEvents.h"
#include "engine/input/InputSource.h"

namespace ct {

/// Where the controls are on a screen, in pixels from the top-left corner, and how they stand;
/// what the UI draws.
struct TouchControlsView {
  bool visible = false;
  Vec2 stickCentre{0, 0};
  float stickRadius = 0;
  /// Where the stick's knob is drawn (its centre when let go).
  Vec2 stickKnob{0, 0};
  /// The camera strip's top-left corner and size.
  Vec2 stripMin{0, 0}, stripSize{0, 0};
  /// The strip's value −1..1 (0 when untouched).
  float stripValue = 0;
  Vec2 jumpCentre{0, 0}, grabCentre{0, 0};
  float buttonRadius = 0;
  bool jumpHeld = false;
  bool grabHeld = false;
};

/// The touch controls as an input source. Owned by the engine's Input; the window feeds it
/// pointer events and the screen size. Touches are counted whether or not the controls are
/// shown; the controls themselves answer only while shown.
class TouchControls final : public InputSource {
 public:
  /// Drag along the strip, as a share of the screen's shorter side, for a full turn.
  static constexpr float kStripTravel = 0.12f;
  /// Stick deflection (0..1) below which the stick reads 0.
  static constexpr float kStickDeadZone = 0.08f;

  explicit TouchControls(Vec2 screenSize = {1280, 720});

  void SetScreenSize(Vec2 pixels);
  /// Pixels along the lower edge taken by something drawn over the game (the advert banner):
  /// the controls sit above them, at the same size. 0: the controls use the whole screen.
  void SetBottomInset(float pixels);
  /// Shows or hides the controls; hiding lets go of anything held on them.
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }

  /// Takes a pointer event; returns whether a control took it (the rest of the game should
  /// then not see it).
  bool HandleEvent(const DeviceEvent& event);
  /// Whether `point` (pixels) lies on one of the shown controls.
  bool Covers(Vec2 point) const;

  /// Where everything is and how it stands now.
  TouchControlsView View() const;

  InputSample Sample(double gameTimeSeconds) override;

 private:
  enum class Control { None, Stick, Strip, Jump, Grab };
  struct Pointer {
    Control control = Control::None;
    Vec2 down{0, 0};
    Vec2 at{0, 0};
    bool touch = false;
  };
  Control Hit(Vec2 point) const;
  void Layout();
  Vec2 StickValue() const;
  float StripValue() const;
  bool Holding(Control c) const;

  Vec2 screen_;
  float bottomInset_ = 0;
  bool visible_ = false;
  TouchControlsView layout_;
  std::map<int, Pointer> pointers_;
  bool jumpPressed_ = false, grabPressed_ = false;
};

}  // namespace ct
