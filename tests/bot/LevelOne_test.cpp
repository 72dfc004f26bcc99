// The bot clears level 1 of the demo level as it ships, headless, from every spawn point,
// within 5 game minutes: all gems and checkpoints reachable through the level's navigation
// graph, the enemies on the way stomped or survived.

#include <gtest/gtest.h>

#include "combat/Health.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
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

TEST(BotLevelOne, WatchesTheVideoOnceToContinue) {
  struct Case {
    const char* name;
    std::vector<double> fallsAt;
    bool cleared;
  };
  const Case cases[] = {
      {"lost once: continues and clears", {3}, true},
      {"lost twice: the second game over stays", {3, 6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t falls = 0;
    // The player is dropped into the kill volume under the town at these game times (the town
    // has no edge to push him off: the grass runs on far past the wall).
    auto push = [&](Engine& engine) {
      if (falls >= c.fallsAt.size() || engine.GetTime().GameTime() < c.fallsAt[falls]) return;
      SceneObject* player = engine.CurrentScene().FindWithTag("Player");
      if (!player || Health::isDeath) return;
      player->transform.SetPosition({0, -25, -10});
      ++falls;
    };
    const BotRunResult run = RunBot({.assetsDir = GameAssetsDir(), .limitSeconds = 60, .afterFrame = push});
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(falls, c.fallsAt.size());
    EXPECT_EQ(run.cleared, c.cleared) << LogText(run.log);
    int watched = 0;
    for (const LogLine& line : run.log) watched += line.text == "Bot: the level is lost: watching the video to continue";
    EXPECT_EQ(watched, 1) << LogText(run.log);
  }
  ResetProcessWideValues();
}

}  // namespace
}  // namespace ct::test
