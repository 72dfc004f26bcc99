/*
 * Keeps a banner, an interstitial and a rewarded video requested from an advert network, and ties
 * scene changes to the interstitial's life. Construction settles the identifiers, starts the
 * network and requests all three; after that the network's events drive the state. SceneToLoad
 * carries the pending target from ShowZorvInterstitial to whichever event ends the wait: a close
 * or a failed load opens the scene, while a finished load shows the advert first. shouldFetchNewAd
 * records a failure, so that a later show call makes the new request.
 */
#include "ads/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "ads/AdSetting.h"
#include "ads/AdsSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/scene/Engine.h"

namespace ct {

std::unique_ptr<AdsManager> AdsManager::_manager;

AdsManager& AdsManager::defaultManager() {
  // The current AdsSystem's manager takes precedence; the fallback is created on first use and has
  // no engine, so it can show adverts but not open scenes.
  if (AdsSystem* system = AdsSystem::Current()) return system->Manager();
  if (!_manager) _manager.reset(new AdsManager(std::make_unique<SimulatedAdNetwork>()));
  return *_manager;
}

// Drops both possible managers, since a fallback may have been created before a system became
// current.
void AdsManager::DestroyDefaultManager() {
  if (AdsSystem* system = AdsSystem::Current()) system->ResetManager();
  _manager.reset();
}

// The delegated constructor runs first and binds network_ to the object; moving the pointer
// afterwards changes its owner, not its address, so the reference stays valid.
AdsManager::AdsManager(std::unique_ptr<AdNetwork> own) : AdsManager(*own, nullptr) {
  ownNetwork_ = std::move(own);
}

AdsManager::AdsManager(AdNetwork& network, Engine* engine) : network_(network), engine_(engine) {
  SceneToLoad.clear();
  // Must precede Initialize and the requests, which read these fields. The replacement is
  // process-wide and outlasts this manager.
  if (AdSetting::testMode) {
    AdSetting::zorvAppID = AdTestIdentifiers::appID;
    AdSetting::zorvBannerID = AdTestIdentifiers::bannerID;
    AdSetting::zorvInterstitialID = AdTestIdentifiers::interstitialID;
    // Copies the test unit assigned just above, so the order of these two lines matters. Being
    // non-empty, it also sends the first request down the loading branch of RequestInterstitial.
    AdSetting::zorvLoadingInterstitialID = AdSetting::zorvInterstitialID;
    AdSetting::zorvRewardedID = AdTestIdentifiers::rewardedID;
    AdSetting::zorvNativeID = AdTestIdentifiers::nativeID;
  }
  network_.Initialize(AdSetting::zorvAppID);
  RequestBanner();
  RequestInterstitial();

  rewardBasedVideo = network_.RewardBasedVideo();
  RewardBasedVideoAd& v = *rewardBasedVideo;
  // Each index belongs to one event, and the destructor unsubscribes by the same numbering; change
  // both together.
  auto* t = rewardedTokens_;
  t[0] = v.OnAdLoaded.Subscribe(
      [this](AdObject& s, const AdEventArgs& a) { HandleRewardBasedVideoLoaded(s, a); });
  t[1] = v.OnAdFailedToLoad.Subscribe([this](AdObject& s, const AdFailedToLoadEventArgs& a) {
    HandleRewardBasedVideoFailedToLoad(s, a);
  });
  t[2] = v.OnAdOpening.Subscribe(
      [this](AdObject& s, const AdEventArgs& a) { HandleRewardBasedVideoOpened(s, a); });
  t[3] = v.OnAdStarted.Subscribe(
      [this](AdObject& s, const AdEventArgs& a) { HandleRewardBasedVideoStarted(s, a); });
  t[4] = v.OnAdRewarded.Subscribe(
      [this](AdObject& s, const Reward& a) { HandleRewardBasedVideoRewarded(s, a); });
  t[5] = v.OnAdClosed.Subscribe(
      [this](AdObject& s, const AdEventArgs& a) { HandleRewardBasedVideoClosed(s, a); });
  t[6] = v.OnAdLeavingApplication.Subscribe(
      [this](AdObject& s, const AdEventArgs& a) { HandleRewardBasedVideoLeftApplication(s, a); });
  // Comes after the subscriptions so that an event raised during the load already finds its
  // handler.
  RequestRewardBasedVideo();

  adSeen = false;
  adNotSeen = false;
}

AdsManager::~AdsManager() {
  // The shared rewarded video outlives the manager; it must not call back into a freed one.
  RewardBasedVideoAd& v = *rewardBasedVideo;
  const auto* t = rewardedTokens_;
  v.OnAdLoaded.Unsubscribe(t[0]);
  v.OnAdFailedToLoad.Unsubscribe(t[1]);
  v.OnAdOpening.Unsubscribe(t[2]);
  v.OnAdStarted.Unsubscribe(t[3]);
  v.OnAdRewarded.Unsubscribe(t[4]);
  v.OnAdClosed.Unsubscribe(t[5]);
  v.OnAdLeavingApplication.Unsubscribe(t[6]);
  // These handlers capture this manager too. After a failed load the interstitial is still held
  // although its handlers were already removed, so the same tokens can be passed a second time.
  if (interstitial) UnsubscribeInterstitial();
}

// ---------------------------------------------------------------------------------------------
// Requests.

void AdsManager::RequestBanner() {
  // Replaces any earlier banner. The new one is loaded hidden and stays so until ShowBanner.
  bannerView =
      network_.CreateBannerView(AdSetting::zorvBannerID, AdSize::Banner, AdPosition::Bottom);
  bannerView->LoadAd(AdRequest{});
  bannerView->Hide();
}

void AdsManager::RequestInterstitial() {
  // Cleared before LoadAd, because a failure reported during that call sets the flag again and
  // must not be overwritten.
  shouldFetchNewAd = false;
  if (AdSetting::zorvLoadingInterstitialID.size() >= 1) {
    interstitial = network_.CreateInterstitial(AdSetting::zorvLoadingInterstitialID);
    // Emptying the identifier makes it single-use: the first request takes the loading unit, the
    // second finds size 0 and takes zorvInterstitialID.
    AdSetting::zorvLoadingInterstitialID.clear();
  } else {
    interstitial = network_.CreateInterstitial(AdSetting::zorvInterstitialID);
  }
  interstitialFailedToken_ = interstitial->OnAdFailedToLoad.Subscribe(
      [this](AdObject& s, const AdFailedToLoadEventArgs& a) { HandleOnAdFailedToLoad(s, a); });
  interstitialClosedToken_ = interstitial->OnAdClosed.Subscribe(
      [this](AdObject& s, const AdEventArgs& a) { HandleOnAdClosed(s, a); });
  interstitialLoadedToken_ = interstitial->OnAdLoaded.Subscribe(
      [this](AdObject& s, const AdEventArgs& a) { HandleOnAdLoaded(s, a); });
  interstitial->LoadAd(AdRequest{});
}

void AdsManager::RequestRewardBasedVideo() {
  rewardBasedVideo->LoadAd(AdRequest{}, AdSetting::zorvRewardedID);
}

// The tokens belong to the interstitial currently held, so this has to run before
// RequestInterstitial replaces it.
void AdsManager::UnsubscribeInterstitial() {
  interstitial->OnAdFailedToLoad.Unsubscribe(interstitialFailedToken_);
  interstitial->OnAdClosed.Unsubscribe(interstitialClosedToken_);
  interstitial->OnAdLoaded.Unsubscribe(interstitialLoadedToken_);
}

void AdsManager::LoadScene(const std::string& name) {
  if (engine_) {
    engine_->LoadScene(name);
  } else {
    Log::Warning(fmt::format("AdsManager: no engine to load scene \"{}\" on", name));
  }
}

// ---------------------------------------------------------------------------------------------
// Operations.

void AdsManager::ShowPreLevelAd() {
  // While a request is still under way neither branch runs, which avoids a second request on top
  // of it.
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
  } else if (shouldFetchNewAd) {
    RequestInterstitial();
  }
  // Flips on every call, whether or not an advert was shown: 0, 1, 0 and so on.
  preLevel = preLevel == 0 ? 1 : 0;
}

void AdsManager::UserOptToWatchAd() {
  if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

bool AdsManager::RewardLoaded() const { return rewardBasedVideo->IsLoaded(); }

// Shows what is ready and otherwise does nothing; unlike ShowPreLevelAd it does not request again
// after a failure.
void AdsManager::ShowPauseAd() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdsManager::ShowFailureAd() { ShowPauseAd(); }

void AdsManager::ShowVictoryAd() { ShowPauseAd(); }

void AdsManager::ShowCloseAd() {}

// A valid target is opened by a later event: on close if the advert is ready now, or after the
// load finishes or fails if it is not. Following an earlier failure a new request is made, and its
// outcome decides.
void AdsManager::ShowZorvInterstitial(std::string_view targetScene) {
  // A caller's scene name is loaded only if the game has such a scene.
  std::string target(targetScene);
  if (!target.empty()) {
    // Without an engine or a catalog there is no list to check against, so a named target is
    // dropped. The advert itself is still shown.
    const auto* list = engine_ && engine_->Catalog() ? &engine_->Catalog()->BuildList() : nullptr;
    if (!list || std::find(list->begin(), list->end(), target) == list->end()) {
      Log::Warning(fmt::format(
          "ShowZorvInterstitial: scene \"{}\" is not in the build list and will not be loaded",
          target));
      target.clear();
    }
  }
  // Stored before Show or the request, since their events read it. An empty target also cancels
  // one left from an earlier call.
  SceneToLoad = target;
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    if (AdPlatform::runningInEditor && !SceneToLoad.empty()) {
      LoadScene(SceneToLoad);
      // Cleared so that the close event does not open the same scene again.
      SceneToLoad.clear();
    }
  } else if (shouldFetchNewAd) {
    RequestInterstitial();
  }
}

bool AdsManager::isZorvInterstitialAvailable() const {
  return interstitial && interstitial->IsLoaded();
}

void AdsManager::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdsManager::HideBanner() {
  if (bannerView) bannerView->Hide();
}

// ---------------------------------------------------------------------------------------------
// Interstitial events.

void AdsManager::HandleOnAdLoaded(AdObject& /*sender*/, const AdEventArgs& /*args*/) {
  // The first interstitial result, loaded or failed, requests the banner once more; the flag keeps
  // later results from doing so.
  if (!bannerInitialized) {
    bannerInitialized = true;
    RequestBanner();
  }
  // A pending target means ShowZorvInterstitial was called before the advert was ready, so it is
  // shown now. With no target it waits for a show call.
  if (!SceneToLoad.empty() && interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdsManager::HandleOnAdFailedToLoad(AdObject& /*sender*/,
                                        const AdFailedToLoadEventArgs& /*args*/) {
  if (interstitial) {
    UnsubscribeInterstitial();
    // Navigation never waits for a missing advert.
    if (!SceneToLoad.empty()) LoadScene(SceneToLoad);
  }
  if (!bannerInitialized) {
    bannerInitialized = true;
    RequestBanner();
  }
  // No retry happens here, so repeated failures cannot turn into a loop of requests; the next
  // ShowPreLevelAd or ShowZorvInterstitial makes it.
  shouldFetchNewAd = true;
  SceneToLoad.clear();
}

void AdsManager::HandleOnAdClosed(AdObject& /*sender*/, const AdEventArgs& /*args*/) {
  if (interstitial) {
    UnsubscribeInterstitial();
    if (!SceneToLoad.empty()) LoadScene(SceneToLoad);
  }
  // Must come before the new request: a target still set would make HandleOnAdLoaded show the next
  // advert as soon as it loaded.
  SceneToLoad.clear();
  RequestInterstitial();
}

// ---------------------------------------------------------------------------------------------
// Rewarded video events.

void AdsManager::HandleRewardBasedVideoLoaded(AdObject& /*sender*/, const AdEventArgs& /*args*/) {
  Log::Info("HandleRewardBasedVideoLoaded event received");
}

// Only logs the reason; no new request is made from here.
void AdsManager::HandleRewardBasedVideoFailedToLoad(AdObject& /*sender*/,
                                                    const AdFailedToLoadEventArgs& args) {
  Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdsManager::HandleRewardBasedVideoOpened(AdObject& /*sender*/, const AdEventArgs& /*args*/) {
  Log::Info("HandleRewardBasedVideoOpened event received");
}

void AdsManager::HandleRewardBasedVideoStarted(AdObject& /*sender*/, const AdEventArgs& /*args*/) {
  Log::Info("HandleRewardBasedVideoStarted event received");
}

// Records the reward for other code to read; among these methods only the constructor sets the
// flag back to false.
void AdsManager::HandleRewardBasedVideoRewarded(AdObject& /*sender*/, const Reward& /*args*/) {
  adSeen = true;
}

void AdsManager::HandleRewardBasedVideoClosed(AdObject& /*sender*/, const AdEventArgs& /*args*/) {
  Log::Info("HandleRewardBasedVideoClosed event received");
  // Set on every close, rewarded or not, so after a rewarded video both adSeen and adNotSeen are
  // true.
  adNotSeen = true;
}

void AdsManager::HandleRewardBasedVideoLeftApplication(AdObject& /*sender*/,
                                                       const AdEventArgs& /*args*/) {
  Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace ct
