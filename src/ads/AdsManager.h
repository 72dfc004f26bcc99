#pragma once
// The game's advert manager: starts the advert network, requests the banner, the
// interstitials and the rewarded video, shows them when asked, and tells the level how a
// rewarded video went through two process-wide flags. It is no scene object: it outlives every
// scene load. The engine's AdsSystem owns it with its network; advert events reach its handlers
// through that system, on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/RewardedAdResult.h"
#include "engine/platform/AdNetwork.h"

namespace ct {
class Engine;
}
namespace ct {

/// The game's advert manager. Reach it through defaultManager(). Main thread only.
class AdsManager {
 public:
  /// The manager of the game's advert system (the AdsSystem made last, while it exists), made
  /// on the first call (which starts its network and requests the banner, the first
  /// interstitial and the rewarded video); every later call returns the same object until the
  /// system goes. Without an advert system, a manager over a simulated network of its own,
  /// with no engine to load scenes on. Valid until DestroyDefaultManager() or its system's end.
  static AdsManager& defaultManager();
  /// Frees the manager, if any, so the next defaultManager() makes a new one. Tests use it to
  /// start each case afresh; the game never calls it.
  static void DestroyDefaultManager();

  ~AdsManager();
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  /// Shows the interstitial if it has loaded; otherwise, after a failed load, requests a new
  /// one. Called at the splash screen and when a level starts from the menu.
  void ShowPreLevelAd();
  /// Shows the rewarded video if it has loaded; otherwise does nothing.
  void UserOptToWatchAd();
  /// Whether the rewarded video has loaded (and has not been shown).
  bool RewardLoaded() const;
  /// Shows the interstitial if it has loaded; otherwise does nothing (no new request).
  void ShowPauseAd();
  /// As ShowPauseAd.
  void ShowFailureAd();
  /// As ShowPauseAd.
  void ShowVictoryAd();
  /// Does nothing.
  void ShowCloseAd();
  /// Shows an interstitial and then loads `targetScene`: once the advert is closed, at once if
  /// it fails to load, and right after showing it when running inside the editor. With nothing
  /// loaded after a failed load, a new interstitial is requested and the scene waits for it. A
  /// scene that is not in the build list is ignored with a warning line (the advert still shows).
  void ShowZorvInterstitial(std::string_view targetScene);
  /// Whether an interstitial has loaded and can be shown.
  bool isZorvInterstitialAvailable() const;
  /// Shows the banner (its advert appears once loaded).
  void ShowBanner();
  /// Hides the banner.
  void HideBanner();

  /// The viewer earned the reward of the rewarded video. Cleared by the level's continue.
  static inline bool adSeen = false;
  /// The rewarded video was closed (whether or not the reward was earned). Cleared at the start
  /// of a level, by the continue and when the manager is made.
  static inline bool adNotSeen = false;

  // Handlers of the network's events; subscribed by the manager, called by nothing else.
  /// The interstitial loaded: the first interstitial event re-requests the banner; an advert
  /// waiting for a scene change is shown.
  void HandleOnAdLoaded(AdObject& sender, const AdEventArgs& args);
  /// The interstitial failed to load: a waiting scene change happens at once, and the next
  /// ShowPreLevelAd or ShowZorvInterstitial requests a new interstitial.
  void HandleOnAdFailedToLoad(AdObject& sender, const AdFailedToLoadEventArgs& args);
  /// The interstitial was closed: a waiting scene change happens, and a new one is requested.
  void HandleOnAdClosed(AdObject& sender, const AdEventArgs& args);
  /// The rewarded video loaded (logged).
  void HandleRewardBasedVideoLoaded(AdObject& sender, const AdEventArgs& args);
  /// The rewarded video failed to load (logged with the network's message; not retried).
  void HandleRewardBasedVideoFailedToLoad(AdObject& sender, const AdFailedToLoadEventArgs& args);
  /// The rewarded video opened (logged).
  void HandleRewardBasedVideoOpened(AdObject& sender, const AdEventArgs& args);
  /// The rewarded video started (logged).
  void HandleRewardBasedVideoStarted(AdObject& sender, const AdEventArgs& args);
  /// The reward was earned: sets adSeen.
  void HandleRewardBasedVideoRewarded(AdObject& sender, const Reward& args);
  /// The rewarded video was closed (logged): sets adNotSeen.
  void HandleRewardBasedVideoClosed(AdObject& sender, const AdEventArgs& args);
  /// The viewer left the application through the rewarded video (logged).
  void HandleRewardBasedVideoLeftApplication(AdObject& sender, const AdEventArgs& args);

 private:
  friend class AdsSystem;
  /// A manager over `network`, loading scenes on `engine` (null: none); both outlive it.
  AdsManager(AdNetwork& network, Engine* engine);
  /// A manager over a network it owns, with no engine.
  explicit AdsManager(std::unique_ptr<AdNetwork> own);
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void UnsubscribeInterstitial();
  void LoadScene(const std::string& name);

  // The network of a manager made without an advert system; it goes after the adverts.
  std::unique_ptr<AdNetwork> ownNetwork_;
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;
  std::function<void(RewardedAdResult)> _handler;
  static std::unique_ptr<AdsManager> _manager;
  bool shouldFetchNewAd = false;
  bool QuabInitialized = false;
  bool bannerInitialized = false;
  std::string SceneToLoad;
  int preLevel = 0;

  AdNetwork& network_;
  Engine* engine_ = nullptr;
  // Subscriptions to the current interstitial's events.
  AdEvent<AdEventArgs>::Token interstitialFailedToken_ = 0, interstitialClosedToken_ = 0,
                              interstitialLoadedToken_ = 0;
  // Subscriptions to the rewarded video's seven events, in the order subscribed.
  AdEvent<AdEventArgs>::Token rewardedTokens_[7] = {};
};

}  // namespace ct
