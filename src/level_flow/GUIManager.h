#pragma once
// The level controller. For now only its process-wide flags, which the player, the checkpoints,
// the enemies and the first-run tutorial share; they survive scene loads.

namespace ct {

/// The level controller's process-wide values. Main thread only.
class GUIManager {
 public:
  /// Set by the player in every physics step in which it is steered; never cleared.
  static inline bool moveJoy = false;
  /// Set by the player in every physics step it stays inside a "Pickup" trigger volume;
  /// cleared at level start.
  static inline bool onFloor = false;
  /// Set when a checkpoint is touched on the first run; cleared at level start.
  static inline bool isCheck = false;
  /// Raised at the end of the tutorial and cleared when play starts (and at level start);
  /// enemies stand still while it is raised.
  static inline bool tutComplete = false;
};

}  // namespace ct
