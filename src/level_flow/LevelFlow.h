#pragma once
// The level flow: the level controller (and, on the preferences store, the stored progress).

#include "level_flow/GUIManager.h"

namespace ct {

class ComponentRegistry;

/// Makes the level flow's components known to scene files by name: "GUIManager".
void RegisterLevelFlowComponents(ComponentRegistry& registry);

}  // namespace ct
