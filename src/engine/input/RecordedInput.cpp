#include "engine/input/RecordedInput.h"

namespace ct {

InputSample RecordedInput::Sample(double /*gameTimeSeconds*/) {
  // Frames, not game times, pace a replay: a frame of time scale 0 still samples its input.
  if (next_ >= frames_.size()) return InputSample{};
  return frames_[next_++];
}

}  // namespace ct
