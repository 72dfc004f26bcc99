#pragma once
// The game's named axes and buttons, and the names scripts and game code use for them.

#include <optional>
#include <string_view>

namespace ct {

/// The axes the game reads. Values are -1..1.
enum class InputAxis {
  /// Steering left (-1) to right (+1).
  Horizontal = 0,
  /// Steering back (-1) to forward (+1).
  Vertical = 1,
  /// Turning the camera left (-1) to right (+1); the game reads it smoothed.
  CamHorizontal = 2,
};
/// Number of InputAxis values.
inline constexpr int kInputAxisCount = 3;

/// The buttons the game reads.
enum class InputButton {
  Jump = 0,
  Grab = 1,
  /// The back key: Escape on a keyboard, back on a phone or gamepad.
  Escape = 2,
};
/// Number of InputButton values.
inline constexpr int kInputButtonCount = 3;

/// The name of an axis as game code and scripts write it ("Horizontal").
std::string_view InputAxisName(InputAxis axis);
/// The name of a button as game code and scripts write it ("Jump").
std::string_view InputButtonName(InputButton button);
/// The axis with this exact name, if there is one.
std::optional<InputAxis> InputAxisFromName(std::string_view name);
/// The button with this exact name, if there is one.
std::optional<InputButton> InputButtonFromName(std::string_view name);

}  // namespace ct
