// The level controller over a small level built in code: the start (gems of the level, totals,
// spawn points, music, the log line), the timer and HUD texts, game over by death and by time
// out, the rewarded continue and its flags, level clear and the stored progress, and the
// buttons' operations.

#include "level_flow/GUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "level_flow/LevelFixture.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "support/ExpectVec.h"

namespace ct {
namespace {

using test::FieldAccess;
using test::LevelSetup;
using test::LevelWorld;
using test::QuickAdNetwork;

// True when `p` lies less than a millimetre from one of the points, so small float differences do
// not matter. An empty list gives false.
bool AtOneOf(Vec3 p, const std::vector<Vec3>& points) {
  for (const Vec3& q : points) {
    if (glm::length(p - q) < 1e-3f) return true;
  }
  return false;
}

TEST(GUIManagerStart, SwitchesOnTheLevelsGemsAndCountsTheTotals) {
  struct Case {
    const char* name;
    int level;
    LevelSetup setup;
    int activeGems;
    std::string gemText;
    std::string checkpointText;
  };
  const Case cases[] = {
      {"level 1 with spare gems", 1, {.gems = 12, .checkpoints = 3}, 10, "0/10", "0/3"},
      {"level 2", 2, {.gems = 25, .checkpoints = 4}, 20, "0/20", "0/4"},
      {"fewer gems than the level asks for", 1, {.gems = 6, .checkpoints = 3}, 6, "0/6", "0/3"},
      {"level 0 switches none on", 0, {.gems = 5, .checkpoints = 3}, 0, "0/0", "0/3"},
      // Checkpoints are counted before the level area is switched on, gems after it.
      {"inside the level area", 1,
       {.gems = 10, .checkpoints = 1, .levelAreaCheckpoints = 2, .levelAreaGems = 2}, 10, "0/12", "0/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld w(c.setup);
    // This has to follow the building of the world, because LevelWorld's constructor puts
    // currentLvl back to 1.
    MainMenu::currentLvl = c.level;
    LogCapture log;
    w.StartLevel();
    w.Run(1);
    // ActiveGems looks at the container's children alone. In the level area case the two loose
    // gems therefore count towards the text's 12 but not towards this 10.
    EXPECT_EQ(w.ActiveGems(), c.activeGems);
    // The gems switched on must be the container's first children, in order. The count above would
    // accept a scattered choice.
    for (int g = 0; g < c.activeGems; ++g) EXPECT_TRUE(w.container->Children()[std::size_t(g)]->ActiveSelf());
    EXPECT_EQ(w.gemText->text, c.gemText);
    EXPECT_EQ(w.checkpointText->text, c.checkpointText);
    EXPECT_TRUE(w.levelArea->ActiveSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "curent lvl" + std::to_string(c.level)));
    EXPECT_TRUE(w.music->IsPlaying());
    EXPECT_EQ(w.TimeScale(), 1);
  }
}

TEST(GUIManagerStart, ResetsTheFlagsOfTheLevelButNotTheSteeringOne) {
  LevelWorld w;
  // The flags are raised after the world is built, since its constructor clears them. What is
  // false after the first frame was therefore cleared by the level's start.
  GUIManager::moveJoy = GUIManager::onFloor = GUIManager::isCheck = GUIManager::tutComplete = true;
  AdsManager::adNotSeen = true;
  // Time is stopped beforehand, as a pause or game over leaves it, so the 1 checked below has to
  // come from the start.
  w.engine.GetTime().SetTimeScale(0);
  w.StartLevel();
  w.Run(1);
  EXPECT_TRUE(GUIManager::moveJoy);
  EXPECT_FALSE(GUIManager::onFloor);
  EXPECT_FALSE(GUIManager::isCheck);
  EXPECT_FALSE(GUIManager::tutComplete);
  EXPECT_FALSE(AdsManager::adNotSeen);
  EXPECT_EQ(w.TimeScale(), 1);
}

// Runs the start under twelve fixed seeds and tallies where the player lands. A landing away from
// the points fails at once, and a point that is never chosen fails at the end.
TEST(GUIManagerStart, PlacesThePlayerOnARandomSpawnPoint) {
  const std::vector<Vec3> points{{6, 0.05f, 6}, {-6, 0.05f, 6}, {0, 0.05f, -6}};
  std::vector<int> seen(points.size(), 0);
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    LevelWorld w({.spawnPoints = points});
    // The seed must be set before the level starts, because the spawn point is drawn during the
    // start.
    w.engine.GetRandom().Seed(seed);
    w.StartLevel();
    w.Run(1);
    const Vec3 at = w.player->Object().transform.Position();
    ASSERT_TRUE(AtOneOf(at, points)) << "seed " << seed;
    // The comparison adds 1 for the point the player stands on and 0 for the others.
    for (std::size_t p = 0; p < points.size(); ++p) seen[p] += glm::length(at - points[p]) < 1e-3f;
  }
  for (std::size_t p = 0; p < points.size(); ++p) EXPECT_GT(seen[p], 0) << "spawn point " << p;
}

TEST(GUIManagerStart, WithoutSpawnPointsThePlayerStaysWhereItIs) {
  // The empty list replaces the two spawn points LevelSetup has by default.
  LevelWorld w({.spawnPoints = {}});
  const Vec3 before = w.player->Object().transform.Position();
  w.StartLevel();
  // A frame of zero length runs the start without using up time, so the timer still shows the full
  // 1000 seconds: 16 * 60 + 40.
  w.engine.Frame(0);
  test::ExpectNear(w.player->Object().transform.Position(), before);
  EXPECT_EQ(w.timerText->text, "16:40");
}

TEST(GUIManagerFrame, TimerText) {
  struct Case {
    const char* name;
    float secondsLeft;
    std::string text;
  };
  // Minutes and seconds are both rounded down. 1000 - 1/60 is 16 minutes and 39.98 seconds, shown
  // as 16:39; -1/60 is minute -1 plus 59.98 seconds, shown as -1:59.
  const Case cases[] = {
      {"after the first frame", 1000 - 1.0f / 60, "16:39"},
      {"the continue's time", 250, "4:10"},
      {"under a minute", 9.5f, "0:09"},
      {"exactly zero", 0, "0:00"},
      {"just below zero", -1.0f / 60, "-1:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld w;
    w.StartLevel();
    w.Run(1);
    // Written after the first frame, because the start sets the time to 1000 and would overwrite
    // an earlier value.
    FieldAccess::Set(*w.gui, "timeLeft", c.secondsLeft);
    w.engine.GetTime().SetTimeScale(0);  // the frame subtracts nothing
    w.engine.Frame(test::kFrame);
    EXPECT_EQ(w.timerText->text, c.text);
  }
}

TEST(GUIManagerFrame, FirstFrameCountsDownAndWritesTheHud) {
  LevelWorld w;
  w.StartLevel();
  w.Run(1);
  EXPECT_EQ(w.timerText->text, "16:39");
  EXPECT_EQ(w.healthText->text, std::to_string(w.health->currentHealth));
  // The counters are changed directly, without a hit or a pickup, to show that the labels follow
  // the current values on the next frame.
  w.health->currentHealth = 2;
  w.gui->coinsCollected = 4;
  w.gui->chkPcleared = 1;
  w.Run(1);
  EXPECT_EQ(w.healthText->text, "2");
  EXPECT_EQ(w.gemText->text, "4/10");
  EXPECT_EQ(w.checkpointText->text, "1/3");
}

TEST(GUIManagerFrame, TimeOutShowsGameOverWithTheWorldRunning) {
  LevelWorld w;
  w.StartLevel();
  w.Run(1);
  // Less than one frame's time, so the next frame takes the timer below zero.
  FieldAccess::Set(*w.gui, "timeLeft", 0.01f);
  w.Run(1);
  EXPECT_EQ(w.timerText->text, "-1:59");
  EXPECT_TRUE(w.gameOver->ActiveSelf());
  EXPECT_FALSE(w.mainHud->ActiveSelf());
  // Running out of time leaves the time scale at 1, while death sets it to 0.
  EXPECT_EQ(w.TimeScale(), 1);
  // It rests below zero: never counted down again.
  const Json rest = FieldAccess::Get(*w.gui, "timeLeft");
  w.Run(5);
  // The time scale is still 1 here, so a countdown that went on would have changed the value
  // within these five frames.
  EXPECT_EQ(FieldAccess::Get(*w.gui, "timeLeft"), rest);
}

TEST(GUIManagerFrame, DeathShowsGameOverOnceWithOneInterstitial) {
  LevelWorld w;
  w.StartLevel();
  // The interstitial has to be loaded before the player dies, or there would be nothing to show at
  // game over.
  w.RunUntil([&] { return AdsManager::defaultManager().isZorvInterstitialAvailable(); });
  w.health->currentHealth = 0;
  w.Run(2);
  EXPECT_TRUE(Health::isDeath);
  EXPECT_TRUE(w.gameOver->ActiveSelf());
  EXPECT_FALSE(w.mainHud->ActiveSelf());
  EXPECT_EQ(w.TimeScale(), 0);
  EXPECT_TRUE(w.network_->View().fullScreenShown);
  EXPECT_EQ(w.network_->View().fullScreenKind, AdKind::Interstitial);
  // Hidden by hand, it stays hidden, and no second interstitial follows the first: game over is
  // shown once.
  w.gameOver->SetActive(false);
  bool second = false;
  w.RunUntil([&] { return !w.network_->View().fullScreenShown; });
  for (int f = 0; f < 120; ++f) {
    w.Run(1);
    // Once true, `second` stays true, so an advert that opens and closes again within the 120
    // frames is still noticed.
    second = second || w.network_->View().fullScreenShown;
  }
  EXPECT_FALSE(w.gameOver->ActiveSelf());
  EXPECT_FALSE(second);
}

TEST(GUIManagerContinue, PlayGoesOnFromASpawnPoint) {
  struct Case {
    const char* name;
    // Also chooses how the run ends: zero or less ends it by death, a positive value by the timer.
    int healthBefore;
    int healthAfter;
  };
  // Health below 15 becomes 3, even when that lowers it, as 14 does. From 15 up it is kept.
  const Case cases[] = {
      {"dead", 0, 3},
      {"timed out at 10", 10, 3},
      {"timed out at 14", 14, 3},
      {"timed out at 15 keeps it", 15, 15},
      {"timed out at 20 keeps it", 20, 20},
  };
  const std::vector<Vec3> points{{5, 0.05f, 5}, {-5, 0.05f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld w({.spawnPoints = points});
    w.StartLevel();
    w.Run(1);
    if (c.healthBefore <= 0) {
      w.health->currentHealth = 0;
    } else {
      w.health->currentHealth = c.healthBefore;
      FieldAccess::Set(*w.gui, "timeLeft", 0.01f);
    }
    w.Run(2);
    ASSERT_TRUE(w.gameOver->ActiveSelf());
    // Moves the player well away from both spawn points, so that being at one afterwards proves
    // the continue moved it.
    w.player->Object().transform.SetPosition({20, 1, 20});
    // Raises the reward flag directly, so the continue is tested without playing a video.
    AdsManager::adSeen = true;
    w.engine.Frame(test::kFrame);
    EXPECT_TRUE(AtOneOf(w.player->Object().transform.Position(), points));
    EXPECT_EQ(w.health->currentHealth, c.healthAfter);
    // Exactly 250: the frame that continues the level takes nothing off the new time.
    EXPECT_EQ(FieldAccess::Get(*w.gui, "timeLeft"), 250);
    EXPECT_EQ(w.TimeScale(), 1);
    EXPECT_FALSE(w.gameOver->ActiveSelf());
    EXPECT_TRUE(w.mainHud->ActiveSelf());
    EXPECT_FALSE(Health::isDeath);
    EXPECT_FALSE(w.player->death);
    EXPECT_FALSE(AdsManager::adSeen);
    // Game over can come again.
    w.health->currentHealth = 0;
    // The continue must also re-arm game over, which is otherwise shown once.
    w.Run(2);
    EXPECT_TRUE(w.gameOver->ActiveSelf());
  }
}

TEST(GUIManagerContinue, RewardAndCloseInOneFrameContinue) {
  LevelWorld w;
  w.StartLevel();
  w.Run(1);
  w.health->currentHealth = 0;
  w.Run(2);
  // With both flags up, the reward wins: the level continues and the close is used up without
  // bringing the panel back.
  AdsManager::adSeen = AdsManager::adNotSeen = true;
  w.Run(1);
  EXPECT_FALSE(w.gameOver->ActiveSelf());
  EXPECT_FALSE(AdsManager::adNotSeen);
  // A close reported after the continue shows the panel again while play goes on.
  AdsManager::adNotSeen = true;
  w.Run(1);
  EXPECT_TRUE(w.gameOver->ActiveSelf());
  EXPECT_EQ(w.TimeScale(), 1);
}

TEST(GUIManagerContinue, ARewardLeftOverFromAnEarlierLevelContinuesAtOnce) {
  LevelWorld w;
  // Set after the constructor, which clears it, and before the start, which leaves it alone. The
  // first frame therefore already finds a reward waiting.
  AdsManager::adSeen = true;
  w.StartLevel();
  w.Run(1);
  EXPECT_EQ(FieldAccess::Get(*w.gui, "timeLeft"), 250);
  EXPECT_EQ(w.timerText->text, "16:39");  // the text was written before the continue
  w.Run(1);
  // One frame after the continue, 250 - 1/60 is 4 minutes and 9.98 seconds, rounded down to 4:09.
  EXPECT_EQ(w.timerText->text, "4:09");
}

TEST(GUIManagerLevelClear, StoresTheProgressAndStopsTime) {
  struct Case {
    const char* name;
    int level;
    int storedBefore;
    int storedAfter;
  };
  // The stored level only rises: clearing level 1 with 3 stored leaves 3.
  const Case cases[] = {
      {"first clear of level 1", 1, 0, 1},
      {"level 2 after level 1", 2, 1, 2},
      {"level 1 again", 1, 3, 3},
      {"level 2 already cleared", 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level 2 asks for 20 gems, more than the default setup's 12.
    LevelWorld w({.gems = 25});
    MainMenu::currentLvl = c.level;
    w.Stored().Store().SetInt("LvlCleared", c.storedBefore);
    w.StartLevel();
    w.Run(1);
    // A level needs ten gems times its number, so this is 9 for level 1 and 19 for level 2. The
    // checkpoints are already complete, which leaves the gem as the one thing missing.
    w.gui->coinsCollected = c.level * 10 - 1;
    w.gui->chkPcleared = 3;
    w.Run(1);
    EXPECT_FALSE(w.levelCleared->ActiveSelf()) << "one gem short";
    LogCapture log;
    w.gui->coinsCollected = c.level * 10;
    w.Run(1);
    EXPECT_TRUE(w.levelCleared->ActiveSelf());
    EXPECT_EQ(w.TimeScale(), 0);
    EXPECT_EQ(w.Stored().LvlCleared(), c.storedAfter);
    // The logged line gives the level played and then the stored value after the update, such as
    // "1 3" for level 1 played again.
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::to_string(c.level) + " " + std::to_string(c.storedAfter)));
    // Once: hidden by hand, it stays hidden.
    w.levelCleared->SetActive(false);
    w.Run(3);
    EXPECT_FALSE(w.levelCleared->ActiveSelf());
    EXPECT_EQ(w.Stored().LvlCleared(), c.storedAfter);
  }
}

TEST(GUIManagerLevelClear, NeedsThreeCheckpointsWhateverTheHudShows) {
  LevelWorld w({.checkpoints = 1});
  w.StartLevel();
  w.Run(1);
  w.gui->coinsCollected = 10;
  w.gui->chkPcleared = 1;
  w.Run(2);
  EXPECT_EQ(w.checkpointText->text, "1/1");
  EXPECT_FALSE(w.levelCleared->ActiveSelf());
  // The level holds a single checkpoint, yet a count of 3 clears it: the rule reads the counter
  // and not the total on the HUD.
  w.gui->chkPcleared = 3;
  w.Run(1);
  EXPECT_TRUE(w.levelCleared->ActiveSelf());
}

TEST(GUIManagerLevelClear, TheLastGemInTheFrameOfDeathWaitsForTheContinue) {
  LevelWorld w;
  w.StartLevel();
  w.Run(1);
  w.gui->chkPcleared = 3;
  w.gui->coinsCollected = 10;
  // Clear and death are both due in the same frame. Death comes first and holds the clear back, so
  // no progress is stored yet.
  w.health->currentHealth = 0;
  w.Run(3);
  EXPECT_TRUE(w.gameOver->ActiveSelf());
  EXPECT_FALSE(w.levelCleared->ActiveSelf());
  EXPECT_EQ(w.Stored().LvlCleared(), 0);
  AdsManager::adSeen = true;
  // A single frame both continues the level and clears it, since the counters are still full. The
  // clear acts last, which is why time ends up stopped.
  w.Run(1);
  EXPECT_TRUE(w.levelCleared->ActiveSelf());
  EXPECT_EQ(w.Stored().LvlCleared(), 1);
  EXPECT_EQ(w.TimeScale(), 0);
}

TEST(GUIManagerButtons, TimeAndScenes) {
  LevelWorld w;
  w.StartLevel();
  w.Run(1);
  w.gui->Pause();
  EXPECT_EQ(w.TimeScale(), 0);
  w.gui->Resume();
  EXPECT_EQ(w.TimeScale(), 1);

  struct Case {
    const char* name;
    void (GUIManager::*op)();
    std::string scene;
    bool isNext;
  };
  const Case cases[] = {
      {"Restart", &GUIManager::Restart, "3D Demo Scene", false},
      {"Home", &GUIManager::Home, "MainMenu", false},
      {"Next", &GUIManager::Next, "MainMenu", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world for each case, because the operation replaces the current scene.
    LevelWorld level;
    // Level 2 differs from the reset value of 1, so the last check shows that the operation kept
    // the chosen level.
    MainMenu::currentLvl = 2;
    level.StartLevel();
    level.Run(1);
    (level.gui->*c.op)();
    // The scene change is looked for after one more frame, not straight after the call.
    level.engine.Frame(test::kFrame);
    EXPECT_EQ(level.engine.CurrentScene().Name(), c.scene);
    EXPECT_EQ(MainMenu::isNext, c.isNext);
    EXPECT_EQ(MainMenu::currentLvl, 2);
  }
}

TEST(GUIManagerButtons, TheWatchButtonStaysAsTheShownVideoNoLongerReportsLoaded) {
  struct Case {
    const char* name;
    bool rewardedFills;
    bool buttonAfter;
  };
  // The simulated network reports the video as gone once it is showing, so the button stays.
  const Case cases[] = {
      {"no video loaded", false, true},
      {"video loaded", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings ads = QuickAdNetwork();
    ads.rewardedFills = c.rewardedFills;
    LevelWorld w({}, ads);
    w.StartLevel();
    // Gives the network time to load its adverts before the player dies.
    w.Run(30);
    w.health->currentHealth = 0;
    w.Run(2);
    w.RunUntil([&] { return !w.network_->View().fullScreenShown; });  // the game-over interstitial
    w.gui->ShowRewardedAd();
    EXPECT_EQ(w.watchAd->ActiveSelf(), c.buttonAfter);
    // Long enough for a shown video to finish and its reward to continue the level. With no video,
    // the same wait shows that nothing changes.
    w.Run(120);
    EXPECT_EQ(Health::isDeath, !c.rewardedFills) << "a watched video continues the level";
    EXPECT_EQ(w.TimeScale(), c.rewardedFills ? 1 : 0);
  }
}

}  // namespace
}  // namespace ct
