// The advert settings file: the shipped file holds the class defaults, and a bad file changes
// nothing.

#include "ads/AdSetting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ct {
namespace {

namespace fs = std::filesystem;

// Fixture for loading advert settings from a JSON file. The settings are static members, so one
// process shares them and a changed value would leak into the next test; defaults are therefore
// restored both before and after each one. A test hands the path returned by `Write` to
// `LoadAdSettings` and then inspects the statics.
class AdsSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    AdSetting::RestoreDefaults();
    // The process id keeps test processes that run at the same time out of each other's files.
    // Tests within one process reuse the path, which works because `TearDown` removes the
    // directory.
    dir_ = fs::temp_directory_path() / ("cubetown-ads-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    AdSetting::RestoreDefaults();
    fs::remove_all(dir_);
  }
  // Replaces whatever an earlier call wrote. The stream is a temporary, destroyed at the end of
  // its statement, so the text is flushed and the file closed before the path is returned.
  fs::path Write(const std::string& text) {
    fs::path file = dir_ / "ads.json";
    std::ofstream(file, std::ios::trunc) << text;
    return file;
  }
  fs::path dir_;
};

TEST_F(AdsSettingsFile, TheShippedFileHoldsTheDefaults) {
  // Every setting is first moved away from its default. Otherwise a member absent from the shipped
  // file, or skipped by the loader, would still compare equal below.
  AdSetting::testMode = false;
  AdSetting::zorvAppID = AdSetting::zorvBannerID = AdSetting::zorvInterstitialID = "changed";
  AdSetting::zorvLoadingInterstitialID = AdSetting::zorvRewardedID = "changed";
  AdSetting::zorvNativeID = AdSetting::quabGameID = "changed";
  // Lives outside `AdSetting` and is set to true so that the false expected below must come from
  // the load.
  AdPlatform::runningInEditor = true;

  // Reads the file in the source tree itself, so editing the shipped settings or the class
  // defaults alone makes this test fail.
  auto r = LoadAdSettings(fs::path(CUBETOWN_SOURCE_DIR) / "assets/settings/ads.json");
  ASSERT_TRUE(r.Ok()) << r.Message();
  EXPECT_TRUE(AdSetting::testMode);
  EXPECT_FALSE(AdPlatform::runningInEditor);
  EXPECT_EQ(AdSetting::zorvAppID, AdDefaultIdentifiers::appID);
  EXPECT_EQ(AdSetting::zorvBannerID, AdDefaultIdentifiers::bannerID);
  EXPECT_EQ(AdSetting::zorvInterstitialID, AdDefaultIdentifiers::interstitialID);
  EXPECT_EQ(AdSetting::zorvLoadingInterstitialID, AdDefaultIdentifiers::loadingInterstitialID);
  EXPECT_EQ(AdSetting::zorvRewardedID, AdDefaultIdentifiers::rewardedID);
  EXPECT_EQ(AdSetting::zorvNativeID, AdDefaultIdentifiers::nativeID);
  EXPECT_EQ(AdSetting::quabGameID, AdDefaultIdentifiers::quabGameID);
}

TEST_F(AdsSettingsFile, MembersLeftOutKeepTheirValues) {
  // Both members differ from the defaults restored by `SetUp`, so their new values prove the file
  // was applied; the app identifier is left out and must stay as it was.
  auto r = LoadAdSettings(Write(R"({"testMode": false, "zorvRewardedID": "zorv-app-1/2"})"));
  ASSERT_TRUE(r.Ok()) << r.Message();
  EXPECT_FALSE(AdSetting::testMode);
  EXPECT_EQ(AdSetting::zorvRewardedID, "zorv-app-1/2");
  EXPECT_EQ(AdSetting::zorvAppID, AdDefaultIdentifiers::appID);
}

TEST_F(AdsSettingsFile, ABadFileChangesNothing) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    // The expected message without its directory, which is joined on when comparing. Columns count
    // from 1: in the case with a setting given twice, column 30 is the closing quote of the second
    // key.
    std::string error;
  };
  // Several cases put a valid member before the bad one, such as `zorvAppID` "a" ahead of a
  // numeric `zorvBannerID`. They show that nothing is applied until the whole file has been
  // accepted.
  const Case cases[] = {
      {"missing", nullptr, "ads.json: cannot be read (No such file or directory)"},
      {"not JSON", "{testMode: false",
       "ads.json: malformed JSON at line 1, column 3: syntax error while parsing object key - "
       "invalid literal; last read: '{te'; expected string literal"},
      {"a number too large", R"({"testMode": -1e999})",
       "ads.json: malformed JSON at line 1, column 19: number -1e999 is out of range"},
      {"a setting twice", R"({"testMode": false, "testMode": true})",
       "ads.json: malformed JSON at line 1, column 30: duplicate key \"testMode\""},
      {"not an object", "[]", "ads.json: expected a JSON object"},
      {"unknown member", R"({"testMode": false, "zorvBanner": "x"})",
       "ads.json: zorvBanner: unknown setting"},
      {"identifier not a string", R"({"zorvAppID": "a", "zorvBannerID": 5})",
       "ads.json: zorvBannerID: expected a string"},
      {"switch as text", R"({"zorvAppID": "a", "testMode": "false"})",
       "ads.json: testMode: expected true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir_ / "ads.json";
    // Clears the previous case's file, so the case without text finds none wherever it stands in
    // the table.
    fs::remove(file);
    if (c.text) Write(c.text);
    auto r = LoadAdSettings(file);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Message(), (dir_ / c.error).string());
    // Defaults are not restored between cases, so a value changed by one bad file would also show
    // up in the cases after it.
    EXPECT_TRUE(AdSetting::testMode);
    EXPECT_EQ(AdSetting::zorvAppID, AdDefaultIdentifiers::appID);
  }
}

}  // namespace
}  // namespace ct
