#pragma once
// The game put together: every component type registered, an engine with its scene list from
// the assets folder, its sound and physics.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Result.h"
#include "engine/scene/Engine.h"
#include "level_flow/StoredProgress.h"

namespace ct {

class ComponentRegistry;

/// How to put the game together.
struct GameOptions {
  /// The assets folder; empty: the default one (DefaultAssetsDir).
  std::filesystem::path assetsDir;
  /// Headless: a silent sound device that records what played.
  bool headless = true;
  uint64_t seed = 1;
  /// The preferences file; empty: the per-user default in a window, a fresh unsaved store
  /// when headless.
  std::filesystem::path prefsFile;
  /// When set, the game starts from these stored values in a store kept in memory only, and
  /// `prefsFile` is not read (a replay plays from the values it was recorded with).
  std::optional<StoredValues> storedValues;
  /// The autoplay bot plays: the simulated adverts play to their end by themselves, as they do
  /// headless, since nobody is there to press their buttons.
  bool bot = false;
  /// The simulated advert network's behaviour, as the --ads switch gives it. Unless it names a
  /// viewer, a person at the window presses the advert buttons, and headless runs watch to the end.
  std::string adsSwitch;
};

/// Makes every component type of the engine and the game known to scene files by name.
/// Safe to call more than once.
void RegisterAllComponents(ComponentRegistry& registry);

/// The engine with every system the game needs and its scene list loaded. No scene is loaded
/// yet. Fails when the assets folder, its build list or the --ads switch cannot be read.
Result<std::unique_ptr<Engine>> CreateGame(const GameOptions& options);

/// Puts every process-wide value of the game back as a fresh process has them, the advert
/// manager and network gone: for several runs in one process (tests, benchmarks).
void ResetProcessWideValues();

/// What the game does when it ends normally (window closed, quit): stored progress is written.
/// A failed save is logged as an error and returned, so that the run can end with a failure.
Result<void> EndGame(Engine& engine);

}  // namespace ct
