#pragma once
// Keyboard and gamepad use of a canvas's buttons: a focus that the arrow keys, Tab, the D-pad
// and the left stick move between the buttons that can be pressed now, and that Enter, Space or
// the gamepad's south button presses. Only canvases that ask for it (Canvas::navigation) take
// part, so the game's own keys stay the game's elsewhere.

#include <vector>

#include "engine/input/DeviceEvents.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiRect.h"

namespace ct {

class UiButton;

/// A button the focus may go to, as laid out on screen.
struct FocusCandidate {
  Handle<UiButton> button;
  ScreenRect rect;
  /// Drawn from a picture (round, as the game's button pictures are) rather than as a plain
  /// rectangle: the focus ring takes that outline.
  bool pictured = false;
};

/// Where a navigation event sends the focus.
enum class FocusMove { None = 0, Up, Down, Left, Right, Next, Previous };

/// The focus of a UiSystem. Main thread only.
class UiFocus {
 public:
  /// The buttons that can be focused this frame, in drawing order. A focused button that is no
  /// longer among them (its panel closed, another panel over it) hands the focus, if shown, to
  /// the first of them.
  void SetCandidates(std::vector<FocusCandidate> candidates);
  /// Whether any button can be focused now (navigation events are then the UI's).
  bool Active() const { return !candidates_.empty(); }
  /// The buttons that can be focused, with their rectangles, as of the last layout.
  const std::vector<FocusCandidate>& Candidates() const { return candidates_; }

  /// Takes a key or gamepad event. Returns whether it was a navigation event, which moves the
  /// focus (showing it) or asks for a press of the focused button at the next TakePress().
  bool HandleEvent(const DeviceEvent& event);
  /// A pointer was used: the focus ring hides until the next navigation event.
  void HidePointerless() { shown_ = false; }
  /// Shows the focus ring (on the first button when none had the focus), as a dialog does.
  void Show() { shown_ = !candidates_.empty(); }

  /// Moves the focus; the first move only shows it (on the first button when none has it).
  void Move(FocusMove move);
  /// The button to press now, if a press was asked for since the last call; null otherwise.
  UiButton* TakePress();

  /// The focused button and its rectangle, when the focus ring shows; null otherwise.
  const FocusCandidate* Shown() const;

 private:
  int IndexOf(const Handle<UiButton>& button) const;
  /// Asks for a press of the focused button, or shows the focus when it is hidden.
  void Press();

  std::vector<FocusCandidate> candidates_;
  Handle<UiButton> focused_;
  bool shown_ = false;
  bool pressAsked_ = false;
  bool shiftHeld_ = false;
  // The left stick acts once per push past half-way, as a D-pad press does.
  bool stickOut_[2] = {false, false};
};

}  // namespace ct
