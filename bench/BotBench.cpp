// The autoplay bot in the demo level: how long in game time it takes to clear level 1 from the
// first spawn point, and how many of the five levels it clears, each from its first spawn point,
// with the game seconds each took.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>

#include "engine/core/Log.h"
#include "launch/BotRun.h"
#include "launch/Game.h"

namespace ct {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(CUBETOWN_SOURCE_DIR) / "assets";
constexpr int kLevels = 5;
// Each level gets the whole level timer: a level not cleared by then is lost.
constexpr double kLevelLimitSeconds = 1000;

void BotLevelOne(benchmark::State& state) {
  // The bot says every step on the log; the figures are what this prints.
  Log::SetEcho(false);
  BotRunResult run;
  for (auto _ : state) run = RunBot({.assetsDir = kAssets, .level = 1, .limitSeconds = kLevelLimitSeconds});
  if (!run.error.empty()) state.SkipWithError(run.error.c_str());
  if (!run.cleared) state.SkipWithError("the bot did not clear level 1");
  state.counters["bot_level1_clear_game_s[s]"] = run.gameSeconds;
  Log::SetEcho(true);
}
BENCHMARK(BotLevelOne)->Unit(benchmark::kMillisecond)->Iterations(1);

void BotLevels(benchmark::State& state) {
  Log::SetEcho(false);
  int cleared = 0;
  std::array<double, kLevels> seconds{};
  for (auto _ : state) {
    cleared = 0;
    for (int level = 1; level <= kLevels; ++level) {
      const BotRunResult run = RunBot({.assetsDir = kAssets, .level = level, .limitSeconds = kLevelLimitSeconds});
      if (!run.error.empty()) state.SkipWithError(run.error.c_str());
      cleared += run.cleared ? 1 : 0;
      seconds[std::size_t(level - 1)] = run.gameSeconds;
    }
  }
  ResetProcessWideValues();
  state.counters["bot_levels_cleared[]"] = cleared;
  // A level not cleared shows the whole limit.
  for (int level = 2; level <= kLevels; ++level) {
    state.counters[fmt::format("bot_level{}_game_s[s]", level)] = seconds[std::size_t(level - 1)];
  }
  Log::SetEcho(true);
}
BENCHMARK(BotLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ct
