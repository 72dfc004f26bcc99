#pragma once
// The main menu. For now only its process-wide values, which the level reads; they survive
// scene loads.

namespace ct {

/// The main menu's process-wide values. Main thread only.
class MainMenu {
 public:
  /// The level number chosen with a level button; the level scene plays this level.
  static inline int currentLvl = 1;
  /// Raised by the level's Next button so the menu opens on its level panel; never cleared.
  static inline bool isNext = false;
};

}  // namespace ct
