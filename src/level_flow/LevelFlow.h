#pragma once
// The level flow: the level controller, its pause panel, the voice lines' captions (and, on the
// preferences store, the stored progress).

#include "level_flow/GUIManager.h"
#include "level_flow/PausePanel.h"
#include "level_flow/VoiceCaptions.h"

namespace ct {

class ComponentRegistry;

/// Makes the level flow's components known to scene files by name: "GUIManager", "PausePanel",
/// "VoiceCaptions".
void RegisterLevelFlowComponents(ComponentRegistry& registry);

}  // namespace ct
