// The game put together: games made one after another in one process (a restart, the tests)
// each run on their own advert network and manager, and nothing of the one before is used.

#include "launch/Game.h"

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsSystem.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "support/EngineFixture.h"
#include "support/PlayerFixture.h"

namespace ct {
namespace {

TEST(GameRestart, EachGameInOneProcessShowsItsOwnAdverts) {
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    auto game = CreateGame({.assetsDir = test::GameAssetsDir(), .headless = true, .adsSwitch = "delay=0"});
    ASSERT_TRUE(game.Ok()) << game.Message();
    Engine& engine = *game.Value();
    AdsSystem* ads = AdsSystem::Of(engine);
    ASSERT_NE(ads, nullptr);
    auto& network = dynamic_cast<SimulatedAdNetwork&>(ads->Network());
    AdsManager& manager = AdsManager::defaultManager();
    EXPECT_EQ(&manager, &ads->Manager());
    test::RunFrames(engine, 3);
    manager.ShowBanner();
    test::RunFrames(engine, 3);
    EXPECT_TRUE(network.View().bannerShown);
  }
}

}  // namespace
}  // namespace ct
