#pragma once
// The game's input for the current frame, read by name: axes "Horizontal", "Vertical",
// "CamHorizontal"; buttons "Jump", "Grab", "Escape"; and the number of touches.
//
// Sampled once at the start of each frame from every source. What it reads then holds for the
// whole frame, physics steps included: a button that went down this frame reads as went-down in
// every callback of the frame, and not in the next.
//
// Combining sources: an axis takes the value of largest magnitude (the earlier source on a tie);
// a button is held while any source holds it; touches are the largest count any source reports,
// since two sources may watch the same screen.
//
// A press shorter than a frame still counts: a button pressed and released between two samples
// reads as went down and held in that frame, and went up in the next. A release and a new press
// between two samples while the button was held is too short to see: the button stays held.
//
// "CamHorizontal" moves towards its raw value at kCamHorizontalRate units per second (also on the
// way back to 0); when the raw value has the opposite sign it snaps to 0 first, so the camera
// turns the other way at once.

#include <array>
#include <cassert>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"

namespace ct {

/// The input of the current frame, combined from the sources it owns. Main thread only.
class Input {
 public:
  /// How fast "CamHorizontal" follows its raw value, in units per second.
  static constexpr float kCamHorizontalRate = 3.0f;

  /// Takes ownership of a source; sources are sampled in the order they were added. The returned
  /// reference stays valid as long as this Input.
  template <class T>
  T& AddSource(std::unique_ptr<T> source) {
    assert(source && "AddSource needs a source: pass std::make_unique<YourSource>(...)");
    T& added = *source;
    sources_.push_back(std::move(source));
    return added;
  }

  /// Samples every source for a new frame. `frameTimeSeconds` is the frame's time step (it drives
  /// the smoothing of "CamHorizontal"); `gameTimeSeconds` is the game time of the frame.
  void BeginFrame(float frameTimeSeconds, double gameTimeSeconds);

  /// The axis value this frame, -1..1: raw for "Horizontal" and "Vertical", smoothed for
  /// "CamHorizontal". An unknown name reads 0 and is reported once on the log.
  float GetAxis(std::string_view name) const;
  /// The raw axis value this frame, -1..1, for any axis. An unknown name reads 0.
  float GetAxisRaw(std::string_view name) const;
  /// Whether the button is held this frame. An unknown name reads false.
  bool GetButton(std::string_view name) const;
  /// Whether the button went down this frame. An unknown name reads false.
  bool GetButtonDown(std::string_view name) const;
  /// Whether the button went up this frame. An unknown name reads false.
  bool GetButtonUp(std::string_view name) const;
  /// The number of touches on the screen this frame.
  int TouchCount() const { return touches_; }
  /// This frame's input as one source would report it: the raw axes, each button held when it
  /// reads as held this frame (a press shorter than the frame included), the touches. A source
  /// that reports these samples frame by frame makes the same frames again (replays do).
  InputSample Current() const;

 private:
  struct ButtonState {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
  };

  const float* FindAxis(std::string_view name, bool smoothed) const;
  const ButtonState* FindButton(std::string_view name) const;

  std::vector<std::unique_ptr<InputSource>> sources_;
  std::array<float, kInputAxisCount> raw_{};
  float camHorizontal_ = 0;
  std::array<ButtonState, kInputButtonCount> buttons_{};
  int touches_ = 0;
  // Unknown names already reported ("axis X", "button X"), so each is reported once.
  mutable std::set<std::string> reportedNames_;
};

}  // namespace ct
