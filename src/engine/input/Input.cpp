/*
 * Merges the samples of the sources into one frame state and answers lookups by name from it.
 * BeginFrame writes that state and the getters read it, so before its first call they read 0 or
 * false. FindAxis and FindButton resolve a name to a pointer into the stored state, null for an
 * unknown name, and the getters turn null into the neutral value.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace ct {

void Input::BeginFrame(float frameTimeSeconds, double gameTimeSeconds) {
  // Gathered in locals, so the members keep the previous frame until every source has been
  // sampled.
  std::array<float, kInputAxisCount> raw{};
  std::array<bool, kInputButtonCount> down{};
  int touches = 0;
  for (const std::unique_ptr<InputSource>& source : sources_) {
    const InputSample sample = source->Sample(gameTimeSeconds);
    for (std::size_t a = 0; a < raw.size(); ++a) {
      const float value = std::clamp(sample.axes[a], -1.0f, 1.0f);
      if (std::abs(value) > std::abs(raw[a])) raw[a] = value;
    }
    for (std::size_t b = 0; b < down.size(); ++b) {
      // A press already released again still counts as down for this one frame.
      down[b] = down[b] || sample.buttons[b].held || sample.buttons[b].pressed;
    }
    touches = std::max(touches, sample.touches);
  }

  raw_ = raw;
  touches_ = touches;
  for (std::size_t b = 0; b < down.size(); ++b) {
    ButtonState& state = buttons_[b];
    // Both edges compare with the previous frame's held flag, so they must be worked out before it
    // is overwritten.
    state.wentDown = down[b] && !state.held;
    state.wentUp = !down[b] && state.held;
    state.held = down[b];
  }

  const float target = raw_[std::size_t(InputAxis::CamHorizontal)];
  // The product is negative only for strictly opposite signs; a raw value of 0 skips the snap and
  // lets the value glide back.
  if (target * camHorizontal_ < 0) camHorizontal_ = 0;
  const float step = kCamHorizontalRate * std::max(frameTimeSeconds, 0.0f);
  // With 0.1 s frames the step is 0.3, so a raw value of 1 is reached as 0.3, 0.6, 0.9, 1; min and
  // max stop at the target.
  camHorizontal_ = camHorizontal_ < target ? std::min(camHorizontal_ + step, target)
                                           : std::max(camHorizontal_ - step, target);
}

const float* Input::FindAxis(std::string_view name, bool smoothed) const {
  const std::optional<InputAxis> axis = InputAxisFromName(name);
  if (!axis) {
    if (reportedNames_.insert("axis " + std::string(name)).second) {
      Log::Warning("Unknown input axis \"" + std::string(name) +
                   "\" reads as 0 (axes: Horizontal, Vertical, CamHorizontal)");
    }
    return nullptr;
  }
  if (smoothed && *axis == InputAxis::CamHorizontal) return &camHorizontal_;
  return &raw_[std::size_t(*axis)];
}

const Input::ButtonState* Input::FindButton(std::string_view name) const {
  const std::optional<InputButton> button = InputButtonFromName(name);
  if (!button) {
    if (reportedNames_.insert("button " + std::string(name)).second) {
      Log::Warning("Unknown input button \"" + std::string(name) +
                   "\" reads as not pressed (buttons: Jump, Grab, Escape)");
    }
    return nullptr;
  }
  return &buttons_[std::size_t(*button)];
}

// Leaves the pressed flags unset: BeginFrame counts held alone as down and works out the edges
// again.
InputSample Input::Current() const {
  InputSample sample;
  sample.axes = raw_;
  for (std::size_t b = 0; b < buttons_.size(); ++b) sample.buttons[b].held = buttons_[b].held;
  sample.touches = touches_;
  return sample;
}

float Input::GetAxis(std::string_view name) const {
  const float* value = FindAxis(name, true);
  return value ? *value : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) const {
  const float* value = FindAxis(name, false);
  return value ? *value : 0.0f;
}

bool Input::GetButton(std::string_view name) const {
  const ButtonState* state = FindButton(name);
  return state && state->held;
}

bool Input::GetButtonDown(std::string_view name) const {
  const ButtonState* state = FindButton(name);
  return state && state->wentDown;
}

bool Input::GetButtonUp(std::string_view name) const {
  const ButtonState* state = FindButton(name);
  return state && state->wentUp;
}

}  // namespace ct
