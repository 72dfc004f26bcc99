#pragma once
// What the window hears from the devices, in the engine's own terms: keys, typed text, pointers
// (mouse and touches), the mouse wheel and gamepads. The platform layer makes these from its
// system's events; input sources and the UI read them.

#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace ct {

/// The keys the game and its debug tools read; every other key is Unknown.
enum class Key {
  Unknown = 0,
  A, C, D, E, F, Q, S, V, W, X, Y, Z,
  Up, Down, Left, Right,
  Space, Enter, Escape, Tab, Backspace, Delete, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F11,
};

/// A key went down (again, when `repeat`: held down long enough to repeat) or up.
struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;
  bool repeat = false;
};

/// Text typed (UTF-8), for text fields.
struct TextEvent {
  std::string utf8;
};

/// What a pointer did.
enum class PointerPhase { Down = 0, Move = 1, Up = 2 };

/// The mouse or one finger. Positions are pixels from the top-left corner of the window.
struct PointerEvent {
  /// 0 for the mouse; each finger has its own number from 1 while it touches.
  int id = 0;
  PointerPhase phase = PointerPhase::Move;
  Vec2 position{0, 0};
  /// A finger rather than the mouse.
  bool touch = false;
  /// Mouse button for Down and Up: 0 left, 1 right, 2 middle.
  int button = 0;
};

/// The mouse wheel turned; positive y is away from the user (scroll up).
struct WheelEvent {
  Vec2 delta{0, 0};
};

/// Gamepad sticks and triggers, as the game-controller mapping names them.
enum class GamepadAxis { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, LeftTrigger = 4, RightTrigger = 5 };

/// Gamepad buttons by position: South is A on most pads, West is X.
enum class GamepadButton {
  South = 0, East, West, North, Back, Start, Guide,
  LeftShoulder, RightShoulder, LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};

/// A stick or trigger moved. Sticks read −1..1 with x to the right and y UP (pushed away from
/// the player); triggers 0..1.
struct GamepadAxisEvent {
  /// Which pad, numbered from 0 as they connect.
  int pad = 0;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0;
};

/// A gamepad button went down or up.
struct GamepadButtonEvent {
  int pad = 0;
  GamepadButton button = GamepadButton::South;
  bool down = true;
};

/// A gamepad was plugged in or pulled out; a pulled-out pad's sticks and buttons are released.
struct GamepadConnectionEvent {
  int pad = 0;
  bool connected = true;
};

/// Any one of the events above.
using DeviceEvent = std::variant<KeyEvent, TextEvent, PointerEvent, WheelEvent, GamepadAxisEvent,
                                 GamepadButtonEvent, GamepadConnectionEvent>;

}  // namespace ct
