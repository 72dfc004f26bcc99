#pragma once
// The keyboard and mouse as a source of the game's input.
//
//   W A S D or the arrow keys   "Horizontal" / "Vertical" (opposite keys together cancel)
//   Space                       "Jump"
//   Left Shift or F             "Grab"
//   Q / E                       "CamHorizontal" −1 / +1 (turn the view left / right)
//   mouse drag                  "CamHorizontal", by how far the mouse moved this frame
//   Escape                      the back key ("Escape")

#include <array>

#include "engine/input/DeviceEvents.h"
#include "engine/input/InputSource.h"

namespace ct {

/// Keyboard and mouse. Owned by the engine's Input; the window feeds it events.
class KeyboardSource final : public InputSource {
 public:
  /// Mouse travel, in pixels per frame, that turns the camera at full speed.
  static constexpr float kDragPixelsForFullTurn = 12.0f;

  /// Takes a key or mouse event; returns whether it used it.
  bool HandleEvent(const DeviceEvent& event);
  /// Lets go of everything (the window lost focus).
  void ReleaseAll();

  InputSample Sample(double gameTimeSeconds) override;

 private:
  std::array<bool, 64> held_{};  // by Key
  std::array<ButtonSample, kInputButtonCount> buttons_{};
  bool dragging_ = false;
  Vec2 lastMouse_{0, 0};
  float dragPixels_ = 0;
};

}  // namespace ct
