/*
 * Turns key, gamepad and stick events into moves of one focused button, or into a press request
 * that waits until TakePress collects it. SetCandidates supplies the buttons and repairs the focus
 * when its button has left the list; HandleEvent then feeds Move and Press. The focus is a handle
 * looked up in the list, not an index, so it survives reordering. While the ring is hidden, a move
 * or press only reveals it.
 */
#include "engine/ui/UiFocus.h"

#include <cmath>
#include <limits>

#include "engine/ui/UiElements.h"

namespace ct {

namespace {

// A stick counts as pushed past this, and as back once under the lower value.
constexpr float kStickPush = 0.6f;
// The gap between the limits stops jitter: readings of 0.61, 0.58, 0.62 make one move, where a
// single limit of 0.6 would make two.
constexpr float kStickRelease = 0.4f;
// Straying sideways from the direction of a move costs this much more than going along it.
constexpr float kSidewaysWeight = 2.0f;

FocusMove MoveForKey(Key key, bool shift) {
  switch (key) {
    case Key::Up: return FocusMove::Up;
    case Key::Down: return FocusMove::Down;
    case Key::Left: return FocusMove::Left;
    case Key::Right: return FocusMove::Right;
    case Key::Tab: return shift ? FocusMove::Previous : FocusMove::Next;
    default: return FocusMove::None;
  }
}

FocusMove MoveForPad(GamepadButton b) {
  switch (b) {
    case GamepadButton::DpadUp: return FocusMove::Up;
    case GamepadButton::DpadDown: return FocusMove::Down;
    case GamepadButton::DpadLeft: return FocusMove::Left;
    case GamepadButton::DpadRight: return FocusMove::Right;
    default: return FocusMove::None;
  }
}

}  // namespace

int UiFocus::IndexOf(const Handle<UiButton>& button) const {
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    // Testing the handle first keeps an empty focus from matching a candidate whose own Get() is
    // null.
    if (button && candidates_[i].button.Get() == button.Get()) return int(i);
  }
  return -1;
}

void UiFocus::SetCandidates(std::vector<FocusCandidate> candidates) {
  candidates_ = std::move(candidates);
  if (IndexOf(focused_) >= 0) return;
  focused_ = candidates_.empty() ? Handle<UiButton>() : candidates_.front().button;
}

bool UiFocus::HandleEvent(const DeviceEvent& event) {
  if (!Active()) return false;
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    if (key->key == Key::LeftShift || key->key == Key::RightShift) shiftHeld_ = key->down;
    if (key->key == Key::Enter || key->key == Key::Space) {
      // Repeats are left out so that holding Enter presses once; moves below accept them, so a
      // held arrow keeps going.
      if (key->down && !key->repeat) Press();
      return true;
    }
    FocusMove move = MoveForKey(key->key, shiftHeld_);
    if (move == FocusMove::None) return false;
    if (key->down) Move(move);
    return true;
  }
  if (const auto* pad = std::get_if<GamepadButtonEvent>(&event)) {
    if (pad->button == GamepadButton::South) {
      if (pad->down) Press();
      return true;
    }
    FocusMove move = MoveForPad(pad->button);
    if (move == FocusMove::None) return false;
    if (pad->down) Move(move);
    return true;
  }
  if (const auto* axis = std::get_if<GamepadAxisEvent>(&event)) {
    if (axis->axis != GamepadAxis::LeftX && axis->axis != GamepadAxis::LeftY) return false;
    // Each axis has its own latch, so a diagonal push can make one move per axis.
    bool& out = stickOut_[axis->axis == GamepadAxis::LeftY ? 1 : 0];
    if (!out && std::abs(axis->value) > kStickPush) {
      out = true;
      // Sticks read y up.
      if (axis->axis == GamepadAxis::LeftX) Move(axis->value > 0 ? FocusMove::Right : FocusMove::Left);
      else Move(axis->value > 0 ? FocusMove::Up : FocusMove::Down);
    } else if (out && std::abs(axis->value) < kStickRelease) {
      out = false;
    }
    return true;
  }
  return false;
}

void UiFocus::Move(FocusMove move) {
  if (candidates_.empty()) return;
  int current = IndexOf(focused_);
  // The first navigation shows where the focus is before moving it.
  if (!shown_ || current < 0) {
    shown_ = true;
    if (current < 0) focused_ = candidates_.front().button;
    return;
  }
  const int n = int(candidates_.size());
  if (move == FocusMove::Next || move == FocusMove::Previous) {
    // Stepping back adds n - 1 because % of a negative number is negative in C++: from 0 of 4, (0
    // + 3) % 4 is 3, the last.
    focused_ = candidates_[std::size_t((current + (move == FocusMove::Next ? 1 : n - 1)) % n)].button;
    return;
  }
  Vec2 dir{0, 0};
  switch (move) {
    case FocusMove::Up: dir = {0, -1}; break;
    case FocusMove::Down: dir = {0, 1}; break;
    case FocusMove::Left: dir = {-1, 0}; break;
    case FocusMove::Right: dir = {1, 0}; break;
    default: return;
  }
  const Vec2 from = candidates_[std::size_t(current)].rect.Centre();
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    if (i == current) continue;
    Vec2 d = candidates_[std::size_t(i)].rect.Centre() - from;
    float along = d.x * dir.x + d.y * dir.y;
    // Skips buttons behind or level with this one; if none lies ahead, the focus stays put.
    if (along <= 1) continue;
    float sideways = std::abs(d.x * dir.y - d.y * dir.x);
    // Moving right, a button 200 ahead costs 200, while one 100 ahead and 80 aside costs 260, so
    // the straight one wins.
    float cost = along + kSidewaysWeight * sideways;
    if (cost < best) {
      best = cost;
      focused_ = candidates_[std::size_t(i)].button;
    }
  }
}

void UiFocus::Press() {
  // A press while the focus is hidden only shows it, so nothing is pressed unseen.
  if (shown_ && IndexOf(focused_) >= 0) {
    pressAsked_ = true;
  } else {
    // This branch meets Move's own test for revealing the focus, so None never reaches the
    // direction switch.
    Move(FocusMove::None);
  }
}

UiButton* UiFocus::TakePress() {
  if (!pressAsked_) return nullptr;
  // Cleared before the checks, so a press whose button has gone is dropped rather than kept for
  // later.
  pressAsked_ = false;
  UiButton* b = focused_.Get();
  return b && IndexOf(focused_) >= 0 ? b : nullptr;
}

// The pointer is into candidates_ and lasts only until the next SetCandidates.
const FocusCandidate* UiFocus::Shown() const {
  int i = IndexOf(focused_);
  return shown_ && i >= 0 ? &candidates_[std::size_t(i)] : nullptr;
}

}  // namespace ct
