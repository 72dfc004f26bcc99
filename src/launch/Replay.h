#pragma once
// Replays: a run written down as the scene, the seed, the level, the advert behaviour and the
// stored values it started from, and every frame's length and input. Playing one back, in a
// window or headless, makes the same run again. The file format is described in
// docs/replays.md.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputSource.h"
#include "level_flow/StoredProgress.h"

namespace ct {

class Engine;

/// One recorded frame: its length as the engine was given it, and the input it read.
struct ReplayFrame {
  /// Real seconds of the frame, before the engine's cap and time scale.
  float seconds = 0;
  /// Input::Current() of the frame.
  InputSample input;
};

/// A recorded run.
struct Replay {
  /// The version this game writes, and the newest it reads.
  static constexpr int kVersion = 1;

  /// The scene the run started in.
  std::string scene;
  uint64_t seed = 1;
  /// The level number the level scene played at the start (MainMenu::currentLvl).
  int level = 1;
  /// The simulated advert network's switch (--ads); empty for the default.
  std::string ads;
  /// The autoplay bot played. It plays along in the replay without steering (the frames hold
  /// its input), saying what it does and pressing the panels' buttons as it did.
  bool bot = false;
  /// The stored values at the start.
  StoredValues stored;
  std::vector<ReplayFrame> frames;
};

/// Reads and checks a replay. A file that cannot be read, is not JSON, is of a newer version
/// or has a wrong field is an error naming the file and the place (field, frame and column).
Result<Replay> LoadReplay(const std::filesystem::path& file);
/// As LoadReplay, for the text of a file called `fileName`.
Result<Replay> ParseReplay(std::string_view text, std::string_view fileName);

/// The replay as the text of a replay file: the header fields, then one line per frame.
std::string ReplayText(const Replay& replay);
/// Writes the replay to `file` (replacing it); an error names the file when that fails.
Result<void> SaveReplay(const Replay& replay, const std::filesystem::path& file);

/// The start of a replay of a run that is about to load `scene` on `engine` (made with `seed`
/// and `adsSwitch`, played by the bot when `bot`): the level (MainMenu::currentLvl) and the
/// stored values as they stand now, no frames yet.
Replay StartReplay(const Engine& engine, std::string_view scene, uint64_t seed, std::string_view adsSwitch,
                   bool bot);

/// The frame `engine` has just run, `seconds` long, as a replay records it.
ReplayFrame RecordFrame(const Engine& engine, float seconds);

}  // namespace ct
