/*
 * Keeps the latest state of each pad from device events and merges the pads into one InputSample
 * on request. HandleEvent stores axes and buttons and latches new presses; Sample applies the dead
 * zone, combines the pads and clears those latches, so a press is reported by one sample.
 */
#include "engine/input/GamepadSource.h"

#include <algorithm>
#include <cmath>

namespace ct {

namespace {

// `out` is left unset when this returns false, so callers test the result before reading it.
bool GameButtonFor(GamepadButton b, InputButton& out) {
  switch (b) {
    case GamepadButton::South: out = InputButton::Jump; return true;
    case GamepadButton::West: out = InputButton::Grab; return true;
    case GamepadButton::Back:
    case GamepadButton::Start: out = InputButton::Escape; return true;
    default: return false;
  }
}

/// Whether any pad button that means `button` is down on `pad`.
template <class PadT>
bool Holds(const PadT& pad, InputButton button) {
  for (int i = 0; i < 15; ++i) {
    InputButton b;
    if (pad.buttons[i] && GameButtonFor(GamepadButton(i), b) && b == button) return true;
  }
  return false;
}

}  // namespace

Vec2 ApplyDeadZone(Vec2 stick, float deadZone) {
  float length = glm::length(stick);
  if (length <= deadZone || length <= 0) return {0, 0};
  // With a dead zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. The cap keeps a
  // diagonal such as (1, 1) at length 1, and scaling the whole vector keeps its direction.
  float stretched = std::min((length - deadZone) / (1 - deadZone), 1.0f);
  return stick * (stretched / length);
}

bool GamepadSource::HandleEvent(const DeviceEvent& event) {
  if (const auto* c = std::get_if<GamepadConnectionEvent>(&event)) {
    if (c->connected) {
      pads_[c->pad];
    } else {
      pads_.erase(c->pad);
    }
    return true;
  }
  if (const auto* a = std::get_if<GamepadAxisEvent>(&event)) {
    pads_[a->pad].axes[int(a->axis)] = a->value;
    return true;
  }
  if (const auto* b = std::get_if<GamepadButtonEvent>(&event)) {
    Pad& pad = pads_[b->pad];
    InputButton game;
    bool mapped = GameButtonFor(b->button, game);
    // Read before the new state is stored. Back and Start share Escape, so pressing one while the
    // other is held is no new press.
    bool wasHeld = mapped && Holds(pad, game);
    pad.buttons[int(b->button)] = b->down;
    // Latched apart from the held state, so a button pressed and released between two samples
    // still counts.
    if (mapped && b->down && !wasHeld) pad.pressed[int(game)] = true;
    return true;
  }
  return false;
}

InputSample GamepadSource::Sample(double) {
  InputSample s;
  auto keepLarger = [](float& into, float v) {
    // Compares sizes but keeps the sign: -0.8 on one pad wins over 0.5 on another.
    if (std::abs(v) > std::abs(into)) into = v;
  };
  for (auto& [id, pad] : pads_) {
    Vec2 left = ApplyDeadZone({pad.axes[int(GamepadAxis::LeftX)], pad.axes[int(GamepadAxis::LeftY)]}, kDeadZone);
    Vec2 right = ApplyDeadZone({pad.axes[int(GamepadAxis::RightX)], pad.axes[int(GamepadAxis::RightY)]}, kDeadZone);
    keepLarger(s.Axis(InputAxis::Horizontal), left.x);
    keepLarger(s.Axis(InputAxis::Vertical), left.y);
    keepLarger(s.Axis(InputAxis::CamHorizontal), right.x);
    for (int b = 0; b < kInputButtonCount; ++b) {
      ButtonSample& out = s.buttons[std::size_t(b)];
      out.held = out.held || Holds(pad, InputButton(b));
      out.pressed = out.pressed || pad.pressed[b];
      pad.pressed[b] = false;
    }
  }
  return s;
}

}  // namespace ct
