#pragma once
// The debug inspector's windows, drawn with Dear ImGui inside the UI system's frame. Used only
// inside engine/ui.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Handle.h"

namespace ct {

class Engine;
class SceneObject;

/// What the inspector remembers between frames.
struct DebugPanelState {
  Handle<SceneObject> selected;
  /// Text being edited for fields shown as JSON, by "component#index.field".
  std::map<std::string, std::string> editText;
  /// The last refused edit's message.
  std::string lastError;
};

/// Lines of the statistics window: name and a function giving the value.
using DebugPanelStats = std::vector<std::pair<std::string, std::function<std::string()>>>;

/// Draws the scene tree, the chosen object's components and the statistics.
void DrawDebugPanel(Engine& engine, DebugPanelState& state, float frameMs, const DebugPanelStats& stats);

}  // namespace ct
