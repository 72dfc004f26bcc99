#pragma once
// The splash scene's only component: shortly after start it wakes the advert manager and moves
// on to the main menu.

#include "engine/scene/ComponentType.h"

namespace ct {

/// Wakes the advert manager 0.2 s after the splash scene starts, then loads "MainMenu". No
/// fields.
class StartAd final : public Component {
 public:
  /// No fields; the operation "Ad".
  static void Describe(ComponentTypeBuilder<StartAd>& t);

  /// Schedules Ad after 0.2 s.
  void OnStart() override;
  /// Asks the advert manager for a pre-level advert (its first use makes it, which starts the
  /// network and the first loads, so nothing shows yet), then loads the scene "MainMenu".
  void Ad();
};

}  // namespace ct
