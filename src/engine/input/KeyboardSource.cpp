/*
 * Keeps the state of the keys and of a mouse drag between frames and turns it into one sample per
 * frame. HandleEvent updates the held flags and adds up drag travel as events arrive; Sample reads
 * them, then clears the travel and the press flags, so the next sample starts counting afresh.
 */
#include "engine/input/KeyboardSource.h"

#include <algorithm>

namespace ct {

namespace {

bool ButtonFor(Key key, InputButton& out) {
  switch (key) {
    case Key::Space: out = InputButton::Jump; return true;
    case Key::LeftShift:
    case Key::F: out = InputButton::Grab; return true;
    case Key::Escape: out = InputButton::Escape; return true;
    default: return false;
  }
}

// A key that Sample reads must be accepted here, or HandleEvent drops its event before held_
// stores it.
bool IsGameKey(Key key) {
  switch (key) {
    case Key::W: case Key::A: case Key::S: case Key::D:
    case Key::Up: case Key::Down: case Key::Left: case Key::Right:
    case Key::Q: case Key::E:
      return true;
    default: {
      InputButton b;
      return ButtonFor(key, b);
    }
  }
}

}  // namespace

static_assert(int(Key::F11) < 64, "KeyboardSource keeps one flag per Key: widen held_");

bool KeyboardSource::HandleEvent(const DeviceEvent& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    if (!IsGameKey(key->key)) return false;
    std::size_t index = std::size_t(key->key);
    // Read before the overwrite, so a repeated key-down for a key already held is not a new press.
    bool wasHeld = held_[index];
    held_[index] = key->down;
    InputButton button;
    if (ButtonFor(key->key, button)) {
      // Two keys may hold one button (Left Shift and F): it is held while either is.
      bool any = false;
      // The list must name every key that ButtonFor maps, or a button could read as up while such
      // a key holds it.
      for (Key k : {Key::Space, Key::LeftShift, Key::F, Key::Escape}) {
        InputButton other;
        if (ButtonFor(k, other) && other == button) any = any || held_[std::size_t(k)];
      }
      ButtonSample& b = buttons_[std::size_t(button)];
      // b.held still has its old value here: pressing F while Left Shift holds Grab is no new
      // press.
      if (key->down && !wasHeld && !b.held) b.pressed = true;
      b.held = any;
    }
    return true;
  }
  if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
    if (pointer->touch) return false;
    switch (pointer->phase) {
      case PointerPhase::Down:
        dragging_ = true;
        lastMouse_ = pointer->position;
        return true;
      case PointerPhase::Move:
        if (!dragging_) return false;
        // Moves between two samples add up with their sign: 8 right and 3 left leave 5.
        dragPixels_ += pointer->position.x - lastMouse_.x;
        lastMouse_ = pointer->position;
        return true;
      case PointerPhase::Up:
        if (!dragging_) return false;
        dragging_ = false;
        return true;
    }
  }
  return false;
}

void KeyboardSource::ReleaseAll() {
  held_.fill(false);
  for (ButtonSample& b : buttons_) b.held = false;
  dragging_ = false;
  dragPixels_ = 0;
}

InputSample KeyboardSource::Sample(double) {
  auto down = [&](Key k) { return held_[std::size_t(k)] ? 1.0f : 0.0f; };
  InputSample s;
  // Each side is capped at 1 before subtracting, so D and Right against A alone still give 0.
  s.Axis(InputAxis::Horizontal) = std::clamp(down(Key::D) + down(Key::Right), 0.0f, 1.0f) -
                                  std::clamp(down(Key::A) + down(Key::Left), 0.0f, 1.0f);
  s.Axis(InputAxis::Vertical) = std::clamp(down(Key::W) + down(Key::Up), 0.0f, 1.0f) -
                                std::clamp(down(Key::S) + down(Key::Down), 0.0f, 1.0f);
  float keys = down(Key::E) - down(Key::Q);
  // 6 pixels give 0.5, and 12 or more give 1. On equal magnitude the keys win.
  float drag = std::clamp(dragPixels_ / kDragPixelsForFullTurn, -1.0f, 1.0f);
  s.Axis(InputAxis::CamHorizontal) = std::abs(drag) > std::abs(keys) ? drag : keys;
  dragPixels_ = 0;
  s.buttons = buttons_;
  for (ButtonSample& b : buttons_) b.pressed = false;
  return s;
}

}  // namespace ct
