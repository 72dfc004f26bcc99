#pragma once
// One level played by the autoplay bot headless, from a chosen spawn point, for tests and
// figures: the game as a player who has done the tutorial has it, at a fixed 1/60 s frame.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace ct {

class Engine;

/// What to play.
struct BotRunOptions {
  /// The assets folder.
  std::filesystem::path assetsDir;
  /// The level number (MainMenu::currentLvl).
  int level = 1;
  /// Which of the level controller's spawn points the player starts on (from 0).
  int spawnPoint = 0;
  /// Game seconds the bot has to clear the level.
  double limitSeconds = 300;
  uint64_t seed = 1;
  /// Called after every frame, for a test to act on the level (none: nothing).
  std::function<void(Engine&)> afterFrame;
};

/// How it went.
struct BotRunResult {
  /// The level-cleared panel showed within the limit.
  bool cleared = false;
  /// Game seconds from the start to the clear (or to the end of the run).
  double gameSeconds = 0;
  /// Gems and checkpoints the level controller counted.
  int gems = 0;
  int checkpoints = 0;
  /// How many spawn points the level controller has.
  int spawnPoints = 0;
  /// Every log line of the run, the bot's own among them.
  std::vector<LogLine> log;
  /// Set when the run could not start (the game or the scene did not load, no such spawn point).
  std::string error;
};

/// Plays `options.level` of the level scene with the bot until the level is cleared, the limit
/// has passed or the game stands still for as long (lost with no continue left). Starts from the
/// process-wide values of a fresh process (ResetProcessWideValues) and leaves them as the run
/// ends them.
BotRunResult RunBot(const BotRunOptions& options);

/// The log lines as text, one per line, for a failure message.
std::string LogText(const std::vector<LogLine>& lines);

}  // namespace ct
