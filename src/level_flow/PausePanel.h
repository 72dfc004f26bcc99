#pragma once
// The level's pause panel: the pause button, the back key (Escape) and the gamepad's Start
// button open it and stop time; its Resume button, or the back key again, close it.

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "level_flow/GUIManager.h"

namespace ct {

/// Shows and hides `panel` around the level controller's Pause and Resume. The back key does
/// nothing while the game-over or level-cleared panel is up, so it never hides them or lets
/// time run behind them.
class PausePanel final : public Component {
 public:
  /// The field table: "gui", "panel"; the operations "Open" and "Close" for the buttons.
  static void Describe(ComponentTypeBuilder<PausePanel>& t);

  /// The level controller that pauses and resumes.
  Handle<GUIManager> gui;
  /// The pause panel, shown while paused.
  Handle<SceneObject> panel;

  /// Shows the panel and pauses (an interstitial when one has loaded, then time scale 0).
  void Open();
  /// Hides the panel and lets time run again.
  void Close();

  /// The back key opens or closes the panel.
  void OnFrame() override;

 private:
  bool EndPanelShown() const;
};

}  // namespace ct
