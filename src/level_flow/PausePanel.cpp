/*
 * Turns the buttons and Escape into one pause toggle, with the panel's own active flag as the only
 * record of which way to go. Opening passes the end-panel test first, then shows the panel and
 * calls the controller's Pause; closing hides it and calls Resume.
 */
#include "level_flow/PausePanel.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace ct {

void PausePanel::Describe(ComponentTypeBuilder<PausePanel>& t) {
  t.Name("PausePanel");
  t.Field("gui", &PausePanel::gui);
  t.Field("panel", &PausePanel::panel);
  t.Operation("Open", &PausePanel::Open);
  t.Operation("Close", &PausePanel::Close);
}

bool PausePanel::EndPanelShown() const {
  const GUIManager* level = gui.Get();
  // Without a controller no end panel can be found, so the panel may still open.
  if (!level) return false;
  const SceneObject* over = level->gameOverObj.Get();
  const SceneObject* cleared = level->lvlClearObj.Get();
  return (over && over->ActiveInScene()) || (cleared && cleared->ActiveInScene());
}

void PausePanel::Open() {
  if (EndPanelShown()) return;
  if (SceneObject* p = panel.Get()) p->SetActive(true);
  if (GUIManager* level = gui.Get()) level->Pause();
}

void PausePanel::Close() {
  if (SceneObject* p = panel.Get()) p->SetActive(false);
  if (GUIManager* level = gui.Get()) level->Resume();
}

void PausePanel::OnFrame() {
  if (!GetEngine().GetInput().GetButtonDown("Escape")) return;
  const SceneObject* p = panel.Get();
  if (p && p->ActiveSelf()) {
    Close();
  } else {
    Open();
  }
}

}  // namespace ct
