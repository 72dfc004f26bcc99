#pragma once
// The level designers' tools in a window: the debug overlay (F2, or on from the start) with the
// colliders' pass, and live reload of the assets folder with its error panel.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/DeviceEvents.h"
#include "engine/ui/UiSystem.h"

namespace ct {

class Engine;

/// Which tools start on.
struct DevToolsOptions {
  /// The debug overlay shows from the first frame (F2 toggles it either way).
  bool debugDraw = false;
  /// Saved scene, template, texture and sound files take effect while the game runs.
  bool watchAssets = false;
  /// The folder to watch: the one the engine's scenes are read from.
  std::filesystem::path assetRoot = "assets";
};

/// Name of the error panel's elements (UiOverlayElement::name); a click on it dismisses it.
inline constexpr std::string_view kReloadErrorPanel = "reload errors";
/// The error panel's title.
inline constexpr std::string_view kReloadErrorTitle = "The saved file does not load: the running scene stays";

/// Puts the tools on `engine`, which has its render and UI systems: the colliders' pass on the
/// debug overlay, the overlay on when asked, and with watchAssets a LiveReload system whose
/// errors show in a panel on screen. Fails when the assets folder cannot be watched.
Result<void> InstallDevTools(Engine& engine, const DevToolsOptions& options);

/// F2 pressed (not repeated) switches the debug overlay on or off. Returns whether it kept
/// the event for itself: every event of F2, none of any other key.
bool HandleDevToolsEvent(Engine& engine, const DeviceEvent& event);

/// The error panel for `errors` on a screen of `screen` pixels, back to front: a dark panel in
/// the middle of the screen (clear of the HUD strip at the top and the touch controls and
/// banner below) with a title and the messages wrapped into lines; nothing without errors.
/// `dismiss` runs on a click on it.
std::vector<UiOverlayElement> ReloadErrorPanel(const std::vector<std::string>& errors, Vec2 screen,
                                               std::function<void()> dismiss);

}  // namespace ct
