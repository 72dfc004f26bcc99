#pragma once
// The executable's arguments: a window (the default), a headless run, or an asset check.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace ct {

/// An object's field to put in a headless report: "Object/Path:Component.field".
struct WatchedField {
  std::string object;
  std::string component;
  std::string field;
};

/// What a headless run does.
struct HeadlessOptions {
  std::string scene;
  int frames = 0;
  /// Fixed frame time in seconds.
  float frameSeconds = 1.0f / 60.0f;
  /// Script of timed inputs; none when empty.
  std::filesystem::path inputFile;
  uint64_t seed = 1;
  /// Where the JSON report goes; standard output when empty.
  std::filesystem::path reportFile;
  /// Objects (by path, or by name when no path matches) whose pose the report lists.
  std::vector<std::string> watchObjects;
  std::vector<WatchedField> watchFields;
  /// Where a replay of the run is written at its end; none when empty.
  std::filesystem::path recordFile;
  /// A replay to play instead of a scene: it brings its scene, seed, level, advert switch, stored
  /// values, frames and input (--scene, --frames, --seed, --level, --input and --frame-time are
  /// then refused).
  std::filesystem::path replayFile;
  /// The autoplay bot plays (through the same controls as a player, beside any other input).
  bool bot = false;
  /// The level number the level scene plays (MainMenu::currentLvl), from 1.
  int level = 1;
};

enum class LaunchMode { Window, Headless, CheckAssets, Help };

/// Everything the arguments chose.
struct LaunchOptions {
  LaunchMode mode = LaunchMode::Window;
  /// --scene, --frames, --input and --frame-time also serve a windowed run.
  HeadlessOptions headless;
  /// Written after the last of --frames frames in a window, as PNG.
  std::filesystem::path screenshot;
  /// Ends the windowed run after the first frame of this scene is on screen; empty: never.
  std::string untilScene;
  /// Size of the window's drawing area in pixels.
  int windowWidth = 1280;
  int windowHeight = 720;
  /// Start the window with the debug inspector open.
  bool inspector = false;
  /// Start the window with the debug overlay on (F2 toggles it).
  bool debugDraw = false;
  /// Saved scene, template, texture and sound files under the assets folder take effect while
  /// the window runs.
  bool watchAssets = false;
  /// When the on-screen touch controls show: "auto" (on touch screens), "always", "never".
  std::string touchControls = "auto";
  /// The assets folder; empty means the game's default.
  std::filesystem::path assetsDir;
  /// The preferences file; empty means the per-user default in a window, and a fresh,
  /// unsaved store in a headless run (so runs do not depend on this machine's progress).
  std::filesystem::path prefsFile;
  /// How the simulated advert network behaves ("--ads no-fill"); empty: adverts fill.
  std::string adsSwitch;
};

/// Reads the arguments (without the program name). An unknown option, a missing or bad value,
/// or a headless run without --scene and --frames is an error naming the option.
Result<LaunchOptions> ParseCommandLine(const std::vector<std::string_view>& args);

/// The usage text printed by --help and after an argument error.
std::string_view UsageText();

}  // namespace ct
