#pragma once
// The advert network as the game sees it: initialisation, a banner view, interstitials and the
// one shared rewarded video, each with the events the game listens to. The game's advert system
// owns its network. Events are raised only from DeliverEvents(), which the engine calls on its main
// thread at the start of every frame, so no handler ever runs inside one of the game's own calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ct {

/// Base of every advert object of a network; it is the sender of its events.
class AdObject {
 public:
  virtual ~AdObject() = default;
  /// The ad unit identifier the advert was made for (the rewarded video: of its last load).
  virtual const std::string& AdUnitId() const = 0;
};

/// Record of an event that carries nothing.
struct AdEventArgs {};

/// Record of a failed load.
struct AdFailedToLoadEventArgs {
  /// The network's reason, for people ("No fill").
  std::string message;
};

/// Record of a reward earned by watching a rewarded video to its end.
struct Reward {
  std::string type;
  double amount = 0;
};

/// The handlers of one event of an advert object. Subscribing returns a token that
/// unsubscribes that handler alone.
template <class Args>
class AdEvent {
 public:
  /// A handler gets the advert that raised the event and the event's record, valid for the call.
  using Handler = std::function<void(AdObject& sender, const Args& args)>;
  /// Names one subscription; 0 names none.
  using Token = std::uint64_t;

  /// Adds `handler` after the ones already subscribed.
  Token Subscribe(Handler handler) {
    handlers_.emplace_back(++lastToken_, std::make_shared<Handler>(std::move(handler)));
    return lastToken_;
  }
  /// Removes the subscription `token`; an unknown token or 0 does nothing.
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  /// Whether no handler is subscribed.
  bool Empty() const { return handlers_.empty(); }
  /// Calls the handlers subscribed when the call starts, in subscription order, skipping any
  /// that an earlier one unsubscribed. For networks, from DeliverEvents() only.
  void Raise(AdObject& sender, const Args& args) {
    auto snapshot = handlers_;
    for (const auto& [token, handler] : snapshot) {
      bool stillSubscribed = false;
      for (const auto& h : handlers_) stillSubscribed = stillSubscribed || h.first == token;
      if (stillSubscribed) (*handler)(sender, args);
    }
  }

 private:
  std::vector<std::pair<Token, std::shared_ptr<Handler>>> handlers_;
  Token lastToken_ = 0;
};

/// A request for an advert. The game only sends the default one (no keywords, no test devices,
/// no extras), so it carries nothing.
struct AdRequest {};

/// Size of a banner view.
enum class AdSize { Banner = 0 };

/// Where on the screen a banner view sits.
enum class AdPosition { Bottom = 0, Top = 1 };

/// A banner strip. Hidden or shown by the game; it appears only once its advert has loaded.
class BannerView : public AdObject {
 public:
  /// Starts loading an advert for this view.
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Shows the view (its advert appears once loaded).
  virtual void Show() = 0;
  /// Hides the view.
  virtual void Hide() = 0;
};

/// A full-screen advert shown between screens of the game. One load raises exactly one of
/// OnAdLoaded or OnAdFailedToLoad; a shown advert raises OnAdClosed once the viewer closes it.
class InterstitialAd : public AdObject {
 public:
  /// Starts loading the advert.
  virtual void LoadAd(const AdRequest& request) = 0;
  /// True only after a load succeeded, until the advert is shown.
  virtual bool IsLoaded() const = 0;
  /// Shows the advert when it is loaded; otherwise does nothing.
  virtual void Show() = 0;

  /// The advert has loaded.
  AdEvent<AdEventArgs> OnAdLoaded;
  /// The advert could not be loaded.
  AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
  /// The shown advert has been closed by the viewer.
  AdEvent<AdEventArgs> OnAdClosed;
};

/// The network's single rewarded video. A video watched to its end raises OnAdRewarded, and
/// OnAdClosed comes when it is dismissed, whether or not the reward was earned.
class RewardBasedVideoAd : public AdObject {
 public:
  /// Starts loading a video from the ad unit `adUnitId`.
  virtual void LoadAd(const AdRequest& request, std::string_view adUnitId) = 0;
  /// True only after a load succeeded, until the video is shown.
  virtual bool IsLoaded() const = 0;
  /// Shows the video when it is loaded; otherwise does nothing.
  virtual void Show() = 0;

  /// A video has loaded.
  AdEvent<AdEventArgs> OnAdLoaded;
  /// No video could be loaded.
  AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
  /// The video is opening on the screen.
  AdEvent<AdEventArgs> OnAdOpening;
  /// The video has started playing.
  AdEvent<AdEventArgs> OnAdStarted;
  /// The viewer earned the reward.
  AdEvent<Reward> OnAdRewarded;
  /// The video has been dismissed.
  AdEvent<AdEventArgs> OnAdClosed;
  /// The viewer left the application through the advert.
  AdEvent<AdEventArgs> OnAdLeavingApplication;
};

/// An advert network. Adverts it creates refer back to it: keep it alive while any exists.
/// Main thread only.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// Starts the network for the application `appId`.
  virtual void Initialize(std::string_view appId) = 0;
  /// A new banner view for `adUnitId`; the caller holds the only reference.
  virtual std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  /// A new interstitial for `adUnitId`; the caller holds the only reference.
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) = 0;
  /// The network's single rewarded video, the same object on every call.
  virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
  /// Advances the network by `realSeconds` of unscaled time and raises the events that have
  /// fallen due, in the order they fell due. Events that fall due during the call wait for the
  /// next one. Called by the engine at the start of each frame; the only place events are raised.
  virtual void DeliverEvents(double realSeconds) = 0;
};

}  // namespace ct
