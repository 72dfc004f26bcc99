#pragma once
// A script of timed inputs, for tests and headless runs: presses, releases, taps, axis values
// and touch counts at given game times. Scripts are JSON files (see docs/input-scripts.md) or
// lists of events built in code.

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputSource.h"

namespace ct {

/// What a script event changes.
enum class ScriptEventKind {
  /// Presses (`down` true) or releases a button.
  Button = 0,
  /// Presses a button for one frame: down in the frame it applies, up in the next.
  Tap = 1,
  /// Sets an axis to `value` until a later event changes it.
  Axis = 2,
  /// Sets the number of touches until a later event changes it.
  Touches = 3,
};

/// One timed change in a script.
struct ScriptEvent {
  /// Game time in seconds at which the event applies (in the first frame that reaches it).
  double time = 0;
  /// What the event changes; the fields below that go with it are the ones it reads.
  ScriptEventKind kind = ScriptEventKind::Button;
  /// The button, for Button and Tap events.
  InputButton button = InputButton::Jump;
  /// Button events: true presses, false releases.
  bool down = false;
  /// The axis, for Axis events.
  InputAxis axis = InputAxis::Horizontal;
  /// Axis events: the new raw value, -1..1.
  float value = 0;
  /// Touches events: the new number of touches, 0 or more.
  int touches = 0;
};

/// An input source that plays a script. Events apply in order, each in the first frame whose
/// game time reaches its time; several events may apply in one frame.
class ScriptedInput final : public InputSource {
 public:
  /// An event applies this much before its time, so that times written in decimal seconds land
  /// on the frame they name even though a sum of frame times rounds a little low.
  static constexpr double kTimeToleranceSeconds = 1e-6;

  /// Reads and checks a script file. On failure the message names the file, the event (counted
  /// from 1) and the field.
  static Result<ScriptedInput> Load(const std::filesystem::path& file);
  /// Checks a script given as JSON text; `fileName` is used in error messages.
  static Result<ScriptedInput> Parse(std::string_view json, std::string_view fileName);

  /// A script built in code. Times must not go down and values must be in range.
  explicit ScriptedInput(std::vector<ScriptEvent> events);

  /// Applies every event due by `gameTimeSeconds` and reports the resulting state; `pressed`
  /// flags cover only the events applied in this call.
  InputSample Sample(double gameTimeSeconds) override;

  /// Whether every event has been applied.
  bool Finished() const { return next_ == events_.size(); }
  /// The script's events, in order.
  const std::vector<ScriptEvent>& Events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  // Axes, held buttons and touches carry over from frame to frame; `pressed` is per sample.
  InputSample state_;
};

}  // namespace ct
