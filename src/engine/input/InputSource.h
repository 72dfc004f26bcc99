#pragma once
// A device or script that feeds the game's input: keyboard, gamepad, on-screen touch controls,
// or a script of timed inputs. Input samples every source once per frame and combines them.

#include <array>

#include "engine/input/InputNames.h"

namespace ct {

/// One button as a source saw it since its previous sample.
struct ButtonSample {
  /// Down at the moment of sampling.
  bool held = false;
  /// Went down at least once since the previous sample, even if it is already up again.
  bool pressed = false;
};

/// What one source reports for one frame.
struct InputSample {
  /// Raw axis values, -1..1, indexed by InputAxis.
  std::array<float, kInputAxisCount> axes{};
  /// Button states, indexed by InputButton.
  std::array<ButtonSample, kInputButtonCount> buttons{};
  /// Fingers (or mouse buttons standing in for them) on the screen.
  int touches = 0;

  /// The raw value of one axis.
  float& Axis(InputAxis axis) { return axes[std::size_t(axis)]; }
  /// The state of one button.
  ButtonSample& Button(InputButton button) { return buttons[std::size_t(button)]; }
};

/// A source of input. Owned by the Input that samples it.
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// The source's state for the frame being started; called once per frame, with the game time
  /// in seconds of that frame. A source clears its `pressed` flags after reporting them.
  virtual InputSample Sample(double gameTimeSeconds) = 0;
};

}  // namespace ct
