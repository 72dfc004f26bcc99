#pragma once
// The advert configuration: the test-mode switch and the network identifiers, process-wide,
// with the defaults below; assets/settings/ads.json holds the same values and may change them.

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace ct {

/// The identifiers the game ships with (the values of assets/settings/ads.json).
struct AdDefaultIdentifiers {
  /// Application identifier.
  static constexpr const char* appID = "zorv-app-7310582946031847~2604917385";
  /// Banner unit: none.
  static constexpr const char* bannerID = "";
  /// Interstitial unit.
  static constexpr const char* interstitialID = "zorv-app-7310582946031847/4150386271";
  /// Unit of the first interstitial.
  static constexpr const char* loadingInterstitialID = "zorv-app-7310582946031847/8903162547";
  /// Rewarded video unit: none.
  static constexpr const char* rewardedID = "";
  /// Native unit.
  static constexpr const char* nativeID = "zorv-app-7310582946031847/6027493815";
  /// Game number with the second video-advert service (seven digits).
  static constexpr const char* quabGameID = "3184620";
};

/// The advert configuration. No instances: the fields are process-wide settings.
class AdSetting {
 public:
  AdSetting() = delete;

  /// When true, the advert manager replaces the identifiers below with the test set before it
  /// starts the network.
  static inline bool testMode = true;
  /// Application identifier given to the network at start.
  static inline std::string zorvAppID = AdDefaultIdentifiers::appID;
  /// Ad unit of the banner.
  static inline std::string zorvBannerID = AdDefaultIdentifiers::bannerID;
  /// Ad unit of every interstitial after the first.
  static inline std::string zorvInterstitialID = AdDefaultIdentifiers::interstitialID;
  /// Ad unit of the first interstitial only; emptied once it has been used.
  static inline std::string zorvLoadingInterstitialID = AdDefaultIdentifiers::loadingInterstitialID;
  /// Ad unit of the rewarded video.
  static inline std::string zorvRewardedID = AdDefaultIdentifiers::rewardedID;
  /// Ad unit of a native advert; nothing shows one.
  static inline std::string zorvNativeID = AdDefaultIdentifiers::nativeID;
  /// Game number with a second video-advert service; nothing uses it.
  static inline std::string quabGameID = AdDefaultIdentifiers::quabGameID;

  /// Puts every advert setting back to its default: these fields and
  /// AdPlatform::runningInEditor (tests start each case from them).
  static void RestoreDefaults();
};

/// The test identifiers the advert manager uses while AdSetting::testMode is on. The loading
/// interstitial uses the interstitial unit; the native unit equals the default native unit.
struct AdTestIdentifiers {
  /// Test application identifier.
  static constexpr const char* appID = "zorv-app-0000000000000000~0000000000";
  /// Test banner unit.
  static constexpr const char* bannerID = "zorv-app-0000000000000000/1000000001";
  /// Test interstitial unit (also the test loading interstitial).
  static constexpr const char* interstitialID = "zorv-app-0000000000000000/1000000002";
  /// Test rewarded video unit.
  static constexpr const char* rewardedID = "zorv-app-0000000000000000/1000000003";
  /// Test native unit, the same as the default one.
  static constexpr const char* nativeID = "zorv-app-7310582946031847/6027493815";
};

/// What the advert manager asks of the platform beyond identifiers. The game has no editor, so
/// this is a setting.
struct AdPlatform {
  /// Whether the game runs inside the engine's editor: then ShowZorvInterstitial loads its
  /// target scene right after showing the advert instead of when it is closed.
  static inline bool runningInEditor = false;
};

/// Reads the advert settings file (assets/settings/ads.json): a JSON object whose members, all
/// optional, are "testMode" and "runningInEditor" (booleans) and the seven identifiers of
/// AdSetting by their field names (strings). Applies them to AdSetting and AdPlatform; members
/// left out keep their current values. A missing or malformed file, an unknown member or a
/// value of the wrong type is an error naming the file and member, and changes nothing.
Result<void> LoadAdSettings(const std::filesystem::path& file);

}  // namespace ct
