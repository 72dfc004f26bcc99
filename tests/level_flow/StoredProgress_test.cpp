// The four stored values: what a fresh install reads, the progress and unlock rules, the exact
// text comparisons, and that only an explicit flush reaches the disk.

#include "level_flow/StoredProgress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ct {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, with the preferences file inside it (not yet written).
class StoredProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("cubetown-stored-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File() const { return dir_ / "preferences.json"; }
  /// The game's stored values as a new run of the game finds them on disk.
  StoredProgress Open() const { return StoredProgress(PreferencesStore::Open(File())); }

  fs::path dir_;
};

TEST_F(StoredProgressTest, FreshInstall) {
  StoredProgress p = Open();
  EXPECT_EQ(p.LvlCleared(), 0);
  EXPECT_TRUE(p.IsFirstRun());
  EXPECT_FALSE(p.MusicOn());
  EXPECT_EQ(p.UnlockedLevelButtons(6), 1) << "only level 1 is playable";

  // The menu's first start: both switches on, and they survive a restart once flushed.
  p.ApplyFirstRunSwitchDefaults();
  ASSERT_TRUE(p.Flush().Ok());
  StoredProgress again = Open();
  EXPECT_EQ(again.Store().GetString("SoundOn"), "true");
  EXPECT_EQ(again.Store().GetString("MusicOn"), "true");
  EXPECT_TRUE(again.MusicOn());
  EXPECT_TRUE(again.IsFirstRun());
}

TEST_F(StoredProgressTest, ProgressGrowsByOneAndNeverShrinks) {
  struct Case {
    const char* name;
    std::optional<int> stored;  // nullopt: the key is absent
    int clearedLevel;
    int expected;
    bool raised;
  };
  const Case cases[] = {
      {"fresh install clears level 1", std::nullopt, 1, 1, true},
      {"next level in order", 1, 2, 2, true},
      {"level played without being unlocked", 0, 3, 1, true},
      {"replaying an earlier level", 2, 1, 2, false},
      {"replaying the last cleared level", 2, 2, 2, false},
      {"a damaged negative value", -3, 1, -2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredProgress p = Open();
    p.Store().DeleteAll();
    if (c.stored) p.Store().SetInt("LvlCleared", *c.stored);
    EXPECT_EQ(p.RaiseProgressAfterClearing(c.clearedLevel), c.raised);
    EXPECT_EQ(p.Store().GetInt("LvlCleared"), c.expected);
  }
}

TEST_F(StoredProgressTest, UnlockedButtonsFollowProgressUpToTheLastButton) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    int buttons;
    int unlocked;
    const char* storedText = nullptr;  // stored as a string instead
  };
  const Case cases[] = {
      {"absent", std::nullopt, 6, 1},
      {"two levels cleared", 2, 6, 3},
      {"the last level cleared", 6, 6, 6},
      {"past the last button", 40, 6, 6},
      {"largest integer", INT_MAX, 6, 6},
      {"negative unlocks none", -1, 6, 0},
      {"stored as text reads as 0", std::nullopt, 6, 1, "4"},
      {"a menu without buttons", 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredProgress p = Open();
    p.Store().DeleteAll();
    if (c.stored) p.Store().SetInt("LvlCleared", *c.stored);
    if (c.storedText) p.Store().SetString("LvlCleared", c.storedText);
    EXPECT_EQ(p.UnlockedLevelButtons(c.buttons), c.unlocked);
  }
}

TEST_F(StoredProgressTest, TextValuesCompareExactly) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool musicOn;   // when stored under "MusicOn"
    bool firstRun;  // when stored under "firsttime"
  };
  const Case cases[] = {
      {"absent", std::nullopt, false, true},  {"empty", "", false, true},
      {"true", "true", true, false},          {"capital True", "True", false, false},
      {"all capitals", "TRUE", false, false}, {"leading space", " true", false, false},
      {"false", "false", false, false},       {"a single space", " ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredProgress p = Open();
    p.Store().DeleteAll();
    if (c.stored) {
      p.Store().SetString("MusicOn", *c.stored);
      p.Store().SetString("firsttime", *c.stored);
    }
    EXPECT_EQ(p.MusicOn(), c.musicOn);
    EXPECT_EQ(p.IsFirstRun(), c.firstRun);
  }
}

TEST_F(StoredProgressTest, FirstRunDefaultsOverrideTheSwitchesUntilTheTutorialIsDone) {
  StoredProgress p = Open();
  // During the first run the player turns music off; the next menu start turns it on again.
  p.ApplyFirstRunSwitchDefaults();
  p.SetMusicOn(false);
  p.SetSoundOn(false);
  p.ApplyFirstRunSwitchDefaults();
  EXPECT_TRUE(p.MusicOn());
  EXPECT_EQ(p.Store().GetString("SoundOn"), "true");

  // Once the tutorial is done the switches keep what the player chose, across restarts.
  p.CompleteTutorial();
  p.SetMusicOn(false);
  p.SetSoundOn(false);
  ASSERT_TRUE(p.Flush().Ok());
  StoredProgress again = Open();
  again.ApplyFirstRunSwitchDefaults();
  EXPECT_FALSE(again.IsFirstRun());
  EXPECT_EQ(again.Store().GetString("firsttime"), "false");
  EXPECT_FALSE(again.MusicOn());
  EXPECT_EQ(again.Store().GetString("SoundOn"), "false");
}

TEST_F(StoredProgressTest, OnlyAnExplicitFlushReachesTheDisk) {
  struct Case {
    const char* name;
    std::function<void(StoredProgress&)> write;
  };
  const Case cases[] = {
      {"level clear", [](StoredProgress& p) { p.RaiseProgressAfterClearing(1); }},
      {"tutorial completion", [](StoredProgress& p) { p.CompleteTutorial(); }},
      {"first-run switch defaults", [](StoredProgress& p) { p.ApplyFirstRunSwitchDefaults(); }},
      {"sound switch", [](StoredProgress& p) { p.SetSoundOn(false); }},
      {"music switch", [](StoredProgress& p) { p.SetMusicOn(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File());
    {
      StoredProgress p = Open();
      c.write(p);
      EXPECT_FALSE(fs::exists(File())) << "written to disk without a flush";
    }
    // The game ended without a flush: the next run starts from nothing.
    StoredProgress next = Open();
    EXPECT_EQ(next.LvlCleared(), 0);
    EXPECT_TRUE(next.IsFirstRun());
    EXPECT_EQ(next.Store().GetString("SoundOn"), "");
    EXPECT_EQ(next.Store().GetString("MusicOn"), "");
  }
}

TEST_F(StoredProgressTest, ALevelClearSurvivesTheNextFlush) {
  StoredProgress p = Open();
  p.RaiseProgressAfterClearing(1);
  p.CompleteTutorial();
  ASSERT_TRUE(p.Flush().Ok());  // the next menu start
  StoredProgress next = Open();
  EXPECT_EQ(next.LvlCleared(), 1);
  EXPECT_FALSE(next.IsFirstRun());
  EXPECT_EQ(next.UnlockedLevelButtons(6), 2);
}

}  // namespace
}  // namespace ct
