#pragma once
// The UI: canvases and their elements, the immediate GUI, the UI system.

#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace ct {

class ComponentRegistry;

/// Makes the UI components known to scene files by name: "Canvas", "UiRect", "UiPanel",
/// "UiText", "UiImage", "UiButton", "ActiveSwitch".
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace ct
