#pragma once
// Gamepads (through SDL's game-controller mapping) as a source of the game's input.
//
//   left stick           "Horizontal" / "Vertical"
//   right stick, x       "CamHorizontal"
//   South button (A)     "Jump"
//   West button (X)      "Grab"
//   Back or Start        the back key ("Escape")
//
// Sticks have a round dead zone: inside it they read 0, outside it the rest of the travel is
// stretched back to 0..1, so a stick just past the dead zone reads just above 0.

#include <map>

#include "engine/input/DeviceEvents.h"
#include "engine/input/InputSource.h"

namespace ct {

/// Every connected gamepad, merged. Owned by the engine's Input; the window feeds it events.
class GamepadSource final : public InputSource {
 public:
  /// Stick deflection (0..1) below which a stick reads 0.
  static constexpr float kDeadZone = 0.2f;

  /// Takes a gamepad event; returns whether it used it.
  bool HandleEvent(const DeviceEvent& event);

  InputSample Sample(double gameTimeSeconds) override;

 private:
  struct Pad {
    float axes[6] = {};
    bool buttons[15] = {};
    // Per game button: pressed since the last sample.
    bool pressed[kInputButtonCount] = {};
  };
  std::map<int, Pad> pads_;
};

/// A stick's (x, y) after the round dead zone `deadZone`.
Vec2 ApplyDeadZone(Vec2 stick, float deadZone);

}  // namespace ct
