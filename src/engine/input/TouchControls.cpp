#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace ct {

namespace {
// Sizes as shares of the screen's shorter side.
constexpr float kMargin = 0.06f;
constexpr float kStick = 0.15f;
constexpr float kButton = 0.08f;
constexpr float kStripHeight = 0.12f;
// A finger that lands a little outside the stick's ring still takes the stick.
constexpr float kStickReach = 1.4f;
}  // namespace

TouchControls::TouchControls(Vec2 screenSize) : screen_(screenSize) { Layout(); }

void TouchControls::SetScreenSize(Vec2 pixels) {
  if (pixels == screen_) return;
  screen_ = pixels;
  Layout();
}

void TouchControls::SetBottomInset(float pixels) {
  pixels = std::clamp(pixels, 0.0f, screen_.y);
  if (pixels == bottomInset_) return;
  bottomInset_ = pixels;
  Layout();
}

void TouchControls::SetVisible(bool visible) {
  visible_ = visible;
  if (!visible) {
    for (auto& [id, p] : pointers_) p.control = Control::None;
  }
}

void TouchControls::Layout() {
  // Sizes follow the whole screen, so they stay put when a banner comes and goes; the
  // controls stand on whatever takes the lower edge.
  const float u = std::min(screen_.x, screen_.y);
  const float bottom = screen_.y - bottomInset_;
  TouchControlsView& v = layout_;
  v.stickRadius = kStick * u;
  v.stickCentre = {kMargin * u + v.stickRadius, bottom - kMargin * u - v.stickRadius};
  v.buttonRadius = kButton * u;
  v.jumpCentre = {screen_.x - kMargin * u - v.buttonRadius, bottom - kMargin * u - v.buttonRadius};
  v.grabCentre = {v.jumpCentre.x - 2.6f * v.buttonRadius, v.jumpCentre.y - 0.9f * v.buttonRadius};
  float left = v.stickCentre.x + v.stickRadius * kStickReach + kMargin * u;
  float right = v.grabCentre.x - v.buttonRadius - kMargin * u;
  v.stripMin = {left, bottom - kMargin * u - kStripHeight * u};
  v.stripSize = {std::max(right - left, 0.0f), kStripHeight * u};
}

TouchControls::Control TouchControls::Hit(Vec2 p) const {
  const TouchControlsView& v = layout_;
  if (glm::length(p - v.jumpCentre) <= v.buttonRadius) return Control::Jump;
  if (glm::length(p - v.grabCentre) <= v.buttonRadius) return Control::Grab;
  if (glm::length(p - v.stickCentre) <= v.stickRadius * kStickReach) return Control::Stick;
  if (p.x >= v.stripMin.x && p.y >= v.stripMin.y && p.x <= v.stripMin.x + v.stripSize.x &&
      p.y <= v.stripMin.y + v.stripSize.y) {
    return Control::Strip;
  }
  return Control::None;
}

bool TouchControls::Covers(Vec2 point) const { return visible_ && Hit(point) != Control::None; }

bool TouchControls::HandleEvent(const DeviceEvent& event) {
  const auto* e = std::get_if<PointerEvent>(&event);
  if (!e) return false;
  // The mouse's right and middle buttons are not fingers.
  if (!e->touch && e->phase != PointerPhase::Move && e->button != 0) return false;
  switch (e->phase) {
    case PointerPhase::Down: {
      Pointer& p = pointers_[e->id];
      p = {visible_ ? Hit(e->position) : Control::None, e->position, e->position, e->touch};
      if (p.control == Control::Jump && !Holding(Control::Jump)) jumpPressed_ = true;
      if (p.control == Control::Grab && !Holding(Control::Grab)) grabPressed_ = true;
      // Count the pointer as held only after the press test above.
      return p.control != Control::None;
    }
    case PointerPhase::Move: {
      auto it = pointers_.find(e->id);
      if (it == pointers_.end()) return false;
      it->second.at = e->position;
      return it->second.control != Control::None;
    }
    case PointerPhase::Up: {
      auto it = pointers_.find(e->id);
      if (it == pointers_.end()) return false;
      bool taken = it->second.control != Control::None;
      pointers_.erase(it);
      return taken;
    }
  }
  return false;
}

bool TouchControls::Holding(Control c) const {
  int count = 0;
  for (const auto& [id, p] : pointers_) count += p.control == c;
  // Down has already stored the new pointer when it asks; one holder is that pointer itself.
  return count > 1;
}

Vec2 TouchControls::StickValue() const {
  for (const auto& [id, p] : pointers_) {
    if (p.control != Control::Stick) continue;
    Vec2 d = (p.at - layout_.stickCentre) / std::max(layout_.stickRadius, 1.0f);
    float length = glm::length(d);
    if (length > 1) d /= length;
    if (length < kStickDeadZone) return {0, 0};
    return d;
  }
  return {0, 0};
}

float TouchControls::StripValue() const {
  const float travel = kStripTravel * std::min(screen_.x, screen_.y);
  for (const auto& [id, p] : pointers_) {
    if (p.control == Control::Strip) return std::clamp((p.at.x - p.down.x) / std::max(travel, 1.0f), -1.0f, 1.0f);
  }
  return 0;
}

TouchControlsView TouchControls::View() const {
  TouchControlsView v = layout_;
  v.visible = visible_;
  Vec2 stick = StickValue();
  v.stickKnob = v.stickCentre + stick * v.stickRadius;
  v.stripValue = StripValue();
  for (const auto& [id, p] : pointers_) {
    v.jumpHeld = v.jumpHeld || p.control == Control::Jump;
    v.grabHeld = v.grabHeld || p.control == Control::Grab;
  }
  return v;
}

InputSample TouchControls::Sample(double) {
  InputSample s;
  Vec2 stick = StickValue();
  s.Axis(InputAxis::Horizontal) = stick.x;
  // Screen y grows downwards; pushing the stick up steers forward.
  s.Axis(InputAxis::Vertical) = -stick.y;
  s.Axis(InputAxis::CamHorizontal) = StripValue();
  TouchControlsView v = View();
  s.Button(InputButton::Jump) = {v.jumpHeld, jumpPressed_};
  s.Button(InputButton::Grab) = {v.grabHeld, grabPressed_};
  jumpPressed_ = grabPressed_ = false;
  for (const auto& [id, p] : pointers_) {
    // The mouse stands in for a finger while the controls are shown.
    if (p.touch || visible_) ++s.touches;
  }
  return s;
}

}  // namespace ct
