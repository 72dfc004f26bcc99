#pragma once
// Input played back frame by frame, as Input::Current() saw it when it was recorded: a replay.

#include <cstddef>
#include <vector>

#include "engine/input/InputSource.h"

namespace ct {

/// Reports one recorded sample per frame, in order; after the last one everything reads as let
/// go. Owned by the engine's Input.
class RecordedInput final : public InputSource {
 public:
  explicit RecordedInput(std::vector<InputSample> frames) : frames_(std::move(frames)) {}

  InputSample Sample(double gameTimeSeconds) override;

  /// Whether every recorded frame has been reported.
  bool Finished() const { return next_ >= frames_.size(); }

 private:
  std::vector<InputSample> frames_;
  std::size_t next_ = 0;
};

}  // namespace ct
