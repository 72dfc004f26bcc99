#pragma once
// The level controller. For now only the process-wide flags that the player writes and the
// first-run tutorial reads; they survive scene loads.

namespace ct {

/// The level controller's process-wide values. Main thread only.
class GUIManager {
 public:
  /// Set by the player in every physics step in which it is steered; never cleared.
  static inline bool moveJoy = false;
  /// Set by the player in every physics step it stays inside a "Pickup" trigger volume;
  /// cleared at level start.
  static inline bool onFloor = false;
};

}  // namespace ct
