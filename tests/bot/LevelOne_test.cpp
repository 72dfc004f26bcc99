// The bot clears level 1 of the demo level as it ships, headless, from every spawn point,
// within 5 game minutes: all gems and checkpoints reachable through the level's navigation
// graph, the enemies on the way stomped or survived.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "launch/BotRun.h"
#include "level_flow/LevelFixture.h"

namespace ct::test {
namespace {

constexpr double kLimitSeconds = 5 * 60;

TEST(BotLevelOne, ClearsLevelOneFromEverySpawnPoint) {
  int spawnPoints = 1;
  for (int spawn = 0; spawn < spawnPoints; ++spawn) {
    SCOPED_TRACE("spawn point " + std::to_string(spawn));
    const BotRunResult run = RunBot({.assetsDir = GameAssetsDir(), .level = 1, .spawnPoint = spawn, .limitSeconds = kLimitSeconds});
    ASSERT_EQ(run.error, "");
    spawnPoints = run.spawnPoints;

    EXPECT_TRUE(run.cleared) << "after " << run.gameSeconds << " game seconds: " << run.gems << " gems, "
                             << run.checkpoints << " checkpoints; the run's log:\n"
                             << LogText(run.log);
    for (const LogLine& line : run.log) {
      EXPECT_FALSE(line.level == LogLevel::Warning && line.text.rfind("Bot", 0) == 0)
          << "the graph leads everywhere without a problem: " << line.text;
    }
  }
  ResetProcessWideValues();
  EXPECT_GE(spawnPoints, 3) << "the demo level has three spawn points";
}

}  // namespace
}  // namespace ct::test
