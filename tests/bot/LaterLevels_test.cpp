// The bot clears levels 2 to 5 of the demo level as it ships, headless, from the first spawn
// point, within 5 game minutes each: the awnings, the pool, the canal's banks and bridges, the
// old town's rooftops, the lava yard, the updraft and the clock tower's lift all reached through
// the level's navigation graph, with no warning about the graph, and the chasers in the old
// town's lanes stomped without the level being lost on the way.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "launch/BotRun.h"
#include "level_flow/LevelFixture.h"

namespace ct::test {
namespace {

constexpr double kLimitSeconds = 5 * 60;

TEST(BotLaterLevels, ClearsEachLevelFromTheFirstSpawnPoint) {
  struct Case {
    const char* name;
    int level;
  };
  const Case cases[] = {
      {"level 2: the awnings, the tailor's roof and the pool", 2},
      {"level 3: the canal", 3},
      {"level 4: the old town's rooftops", 4},
      {"level 5: the lava yard, the updraft, the lift and the mill hill", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BotRunResult run = RunBot({.assetsDir = GameAssetsDir(), .level = c.level, .limitSeconds = kLimitSeconds});
    ASSERT_EQ(run.error, "");
    EXPECT_TRUE(run.cleared) << "after " << run.gameSeconds << " game seconds: " << run.gems << " gems, "
                             << run.checkpoints << " checkpoints; the run's log:\n"
                             << LogText(run.log);
    for (const LogLine& line : run.log) {
      EXPECT_FALSE(line.level == LogLevel::Warning && line.text.rfind("Bot", 0) == 0)
          << "the graph leads everywhere without a problem: " << line.text;
      EXPECT_NE(line.text, "Bot: the level is lost: watching the video to continue") << LogText(run.log);
    }
  }
  ResetProcessWideValues();
}

}  // namespace
}  // namespace ct::test
