#pragma once
// Playing the game in a window: the window and its GL context, the drawing and UI systems on
// top of an engine, the device input sources, and the frame loop at the display's rate.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/Window.h"

namespace ct {

class Engine;

/// When the on-screen touch controls show.
enum class TouchControlsMode {
  /// On touch screens, and from the first touch on.
  Auto = 0,
  Always = 1,
  Never = 2,
};

/// What a windowed run does.
struct WindowedRunOptions {
  WindowSettings window;
  /// Folder that textures, fonts and sounds are read from.
  std::filesystem::path assetRoot = "assets";
  /// Loaded once the engine and its systems are ready; empty: the build list's first scene.
  std::string scene;
  /// Frames to run; 0: until the window closes or the game quits.
  int frames = 0;
  /// Written after the last of `frames` frames (frames must be above 0), as PNG.
  std::filesystem::path screenshot;
  /// Length of every frame in seconds (same input script, same pictures); 0: real time.
  float fixedFrameSeconds = 0;
  /// When not empty, frame f (from 0) lasts frameTimes[f] seconds and the run ends after the
  /// last of them (a replay); `frames` and `fixedFrameSeconds` are then not read.
  std::vector<float> frameTimes;
  /// Whether the keyboard, gamepad and touch controls feed the game's input (a replay plays
  /// its own); the window's own keys and the UI work either way.
  bool deviceInput = true;
  TouchControlsMode touchControls = TouchControlsMode::Auto;
  /// Frames per second when the display does not pace the loop; 0: the display's refresh rate.
  int maxFramesPerSecond = 0;
  /// Ends the run after the first frame that shows this scene has been presented, with the
  /// information line "Scene \"NAME\" is on screen"; empty: never.
  std::string untilScene;
  /// Start with the debug inspector open (F1 toggles it).
  bool inspector = false;
  /// Called once the engine has its drawing and UI systems, before the scene loads (the
  /// developer tools go in here); an error ends the run before its first frame.
  std::function<Result<void>(Engine&)> onReady;
  /// Sees every device event first; true keeps it from the UI and the game (F2, for instance).
  std::function<bool(Engine&, const DeviceEvent&)> onEvent;
  /// Called after every frame with the frame's length in seconds as the engine was given it.
  std::function<void(Engine&, float)> afterFrame;
  /// Called once when the run ends normally (window closed, quit, the last of `frames`), before
  /// the engine goes: the game saves what it keeps there.
  std::function<void(Engine&)> onEnd;
};

/// Makes the engine once the window's GL context exists: the scene list, physics, sound.
using EngineFactory = std::function<Result<std::unique_ptr<Engine>>()>;

/// Opens the window, makes the engine with `makeEngine`, adds the render and UI systems to it
/// (GPU), the keyboard, gamepad and touch sources to its input, wires drawn poses to the rigid
/// bodies' interpolation, draws the simulated network's adverts over the UI, loads the scene
/// and runs frames: F11 or Alt+Enter toggles full screen, F1 the inspector. The engine is
/// destroyed before the window closes. Fails, having run nothing, when the window, the engine or
/// the scene cannot be made; fails after the run when the screenshot cannot be written.
Result<void> RunWindowed(const WindowedRunOptions& options, const EngineFactory& makeEngine);

}  // namespace ct
