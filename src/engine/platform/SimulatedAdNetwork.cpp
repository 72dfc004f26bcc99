/*
 * Acts out an advert network on a clock of its own. LoadAd and Show raise nothing themselves: they
 * queue actions through Schedule, and DeliverEvents advances now_ and runs those that are due.
 * Interstitials and the rewarded video share one full-screen slot, which BeginShow fills and
 * numbers so that leftover steps of an earlier show can be told apart. View works out the screen
 * from this state, and PressClose and PressSkip do only what View allows. ParseAdsSwitch turns
 * switch text into the settings that steer loads and the viewer.
 */
#include "engine/platform/SimulatedAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace ct {

namespace {

// Due times are sums of frame times; a due time reached up to rounding counts as reached.
constexpr double kDueTolerance = 1e-9;
constexpr std::string_view kNoFill = "No fill";
constexpr std::string_view kEmptyAdUnit = "Ad unit identifier is empty";

// An empty identifier gets its own reason because it fails whatever the fill settings say.
std::string FailureMessage(const std::string& adUnitId) {
  return std::string(adUnitId.empty() ? kEmptyAdUnit : kNoFill);
}

}  // namespace

// An action waiting for its time. `due` is on the now_ clock, and `sequence` keeps actions with
// the same due time in the order they were scheduled.
struct SimulatedAdNetwork::Pending {
  double due = 0;
  std::uint64_t sequence = 0;
  std::function<void()> action;
};

// ---------------------------------------------------------------------------------------------
// The three kinds of advert. Each scheduled action holds the advert weakly: an advert its owner
// has dropped raises nothing more.

class SimulatedAdNetwork::Banner : public BannerView, public std::enable_shared_from_this<Banner> {
 public:
  Banner(SimulatedAdNetwork& network, std::string adUnitId)
      : network_(network), adUnitId_(std::move(adUnitId)) {}

  const std::string& AdUnitId() const override { return adUnitId_; }

  void LoadAd(const AdRequest& /*request*/) override {
    network_.loads_.push_back({AdKind::Banner, adUnitId_});
    // A newer load makes this number stale, so when loads overlap only the last one takes effect.
    const std::uint64_t load = ++loadGeneration_;
    // The outcome is settled at the request and carried to the landing by the action.
    const bool fills = network_.settings_.bannerFills && !adUnitId_.empty();
    network_.Schedule(network_.settings_.loadDelaySeconds, [self = weak_from_this(), load, fills] {
      auto banner = self.lock();
      if (banner && banner->loadGeneration_ == load) banner->loaded_ = fills;
    });
  }
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }

  // Show() may come before or after the load lands; the strip appears once both have happened.
  bool OnScreen() const { return shown_ && loaded_; }

 private:
  SimulatedAdNetwork& network_;
  std::string adUnitId_;
  std::uint64_t loadGeneration_ = 0;
  bool loaded_ = false;
  bool shown_ = false;
};

class SimulatedAdNetwork::Interstitial : public InterstitialAd,
                                         public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(SimulatedAdNetwork& network, std::string adUnitId)
      : network_(network), adUnitId_(std::move(adUnitId)) {}

  const std::string& AdUnitId() const override { return adUnitId_; }

  void LoadAd(const AdRequest& /*request*/) override {
    network_.loads_.push_back({AdKind::Interstitial, adUnitId_});
    const std::uint64_t load = ++loadGeneration_;
    const bool fills = network_.settings_.interstitialFills && !adUnitId_.empty();
    network_.Schedule(network_.settings_.loadDelaySeconds, [self = weak_from_this(), load, fills] {
      auto ad = self.lock();
      if (!ad || ad->loadGeneration_ != load) return;
      // Set before the event is raised, so a handler of OnAdLoaded can call Show() at once.
      ad->loaded_ = fills;
      if (fills) {
        ad->OnAdLoaded.Raise(*ad, {});
      } else {
        ad->OnAdFailedToLoad.Raise(*ad, {FailureMessage(ad->adUnitId_)});
      }
    });
  }

  bool IsLoaded() const override { return loaded_; }

  void Show() override {
    // When another advert holds the screen, loaded_ stays true and this one can still be shown
    // later.
    if (!loaded_ || network_.FullScreenBusy()) return;
    loaded_ = false;
    SimulatedAdNetwork& n = network_;
    const std::uint64_t show = n.BeginShow(weak_from_this(), AdKind::Interstitial);
    // Kept in the network because the close may come from the timer below or from PressClose.
    // Whichever runs first frees the slot, and StillShowing turns the other into nothing.
    n.closeShown_ = [self = weak_from_this(), &n, show] {
      auto ad = self.lock();
      if (!ad || !n.StillShowing(show)) return;
      // The slot is freed before the event, so a handler of OnAdClosed can show another advert
      // straight away.
      n.fullScreen_.reset();
      ad->OnAdClosed.Raise(*ad, {});
    };
    // For AdViewer::Player no close is timed: the advert stays until PressClose.
    if (n.settings_.viewer != AdViewer::Player) {
      n.Schedule(n.settings_.interstitialSeconds, n.closeShown_);
    }
  }

 private:
  SimulatedAdNetwork& network_;
  std::string adUnitId_;
  std::uint64_t loadGeneration_ = 0;
  bool loaded_ = false;
};

class SimulatedAdNetwork::Rewarded : public RewardBasedVideoAd,
                                     public std::enable_shared_from_this<Rewarded> {
 public:
  explicit Rewarded(SimulatedAdNetwork& network) : network_(network) {}

  const std::string& AdUnitId() const override { return adUnitId_; }

  void LoadAd(const AdRequest& /*request*/, std::string_view adUnitId) override {
    // The one video object serves every ad unit, so the identifier changes with each load, even
    // before that load lands.
    adUnitId_ = std::string(adUnitId);
    network_.loads_.push_back({AdKind::RewardedVideo, adUnitId_});
    const std::uint64_t load = ++loadGeneration_;
    const bool fills = network_.settings_.rewardedFills && !adUnitId_.empty();
    network_.Schedule(network_.settings_.loadDelaySeconds, [self = weak_from_this(), load, fills] {
      auto video = self.lock();
      if (!video || video->loadGeneration_ != load) return;
      video->loaded_ = fills;
      if (fills) {
        video->OnAdLoaded.Raise(*video, {});
      } else {
        // The load check above means adUnitId_ is still the identifier this load was asked for.
        video->OnAdFailedToLoad.Raise(*video, {FailureMessage(video->adUnitId_)});
      }
    });
  }

  bool IsLoaded() const override { return loaded_; }

  void Show() override {
    if (!loaded_ || network_.FullScreenBusy()) return;
    loaded_ = false;
    SimulatedAdNetwork& n = network_;
    const SimulatedAdSettings& s = n.settings_;
    const std::uint64_t show = n.BeginShow(weak_from_this(), AdKind::RewardedVideo);
    n.videoLength_ = s.videoSeconds;

    // Each step of the viewer's story, as the network will act it out. A step of a show that
    // has already been closed does nothing.
    auto step = [self = weak_from_this(), &n, show](std::function<void(Rewarded&)> act) {
      // Wraps `act` so that it runs only if the video still exists and this very show is still on
      // the screen.
      return [self, &n, show, act] {
        auto video = self.lock();
        if (video && n.StillShowing(show)) act(*video);
      };
    };
    n.closeShown_ = step([&n](Rewarded& v) {
      n.fullScreen_.reset();
      // Needed for a viewer who left the application: the show ends with the viewer back.
      n.viewerAway_ = false;
      v.OnAdClosed.Raise(v, {});
    });
    // Both are due at the current time and run in this order by sequence, at the next delivery.
    // The reward, scheduled after them, follows even when the video lasts 0 seconds.
    n.Schedule(0, step([](Rewarded& v) { v.OnAdOpening.Raise(v, {}); }));
    n.Schedule(0, step([](Rewarded& v) { v.OnAdStarted.Raise(v, {}); }));
    auto end = step([&n](Rewarded& v) {
      // From here on View offers closing instead of skipping.
      n.videoEnded_ = true;
      v.OnAdRewarded.Raise(v, Reward{"coins", 1});
    });
    switch (s.viewer) {
      case AdViewer::WatchToEnd:
        n.Schedule(s.videoSeconds, end);
        // With videoSeconds 30 and closeAfterSeconds 2, the reward comes 30 seconds after Show()
        // and the close at 32.
        n.Schedule(s.videoSeconds + s.closeAfterSeconds, n.closeShown_);
        break;
      case AdViewer::Skip:
        // `end` is not scheduled here, so the video closes without a reward.
        n.Schedule(s.viewerActsAfterSeconds, n.closeShown_);
        break;
      case AdViewer::LeaveApplication:
        n.Schedule(s.viewerActsAfterSeconds, step([&n](Rewarded& v) {
                     // While this is set View allows neither close nor skip, so only the timed
                     // close below ends the show.
                     n.viewerAway_ = true;
                     v.OnAdLeavingApplication.Raise(v, {});
                   }));
        n.Schedule(s.viewerActsAfterSeconds + s.closeAfterSeconds, n.closeShown_);
        break;
      case AdViewer::Player:
        // Only the end is timed; the close waits for PressSkip before it or PressClose after it.
        n.Schedule(s.videoSeconds, end);
        break;
    }
  }

 private:
  SimulatedAdNetwork& network_;
  std::string adUnitId_;
  std::uint64_t loadGeneration_ = 0;
  bool loaded_ = false;
};

// ---------------------------------------------------------------------------------------------
// The network.

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings)
    : settings_(settings), rewarded_(std::make_shared<Rewarded>(*this)) {
  // Requested at the first delivery, as the game's own first requests are, not while the
  // network is being made.
  if (settings_.showTestAdvert) {
    Schedule(0, [this, kind = *settings_.showTestAdvert] { ShowTestAdvert(kind); });
  }
}

void SimulatedAdNetwork::ShowTestAdvert(AdKind kind) {
  const std::string adUnitId = "test-advert";
  switch (kind) {
    case AdKind::Banner: {
      auto banner = CreateBannerView(adUnitId, AdSize::Banner, AdPosition::Bottom);
      banner->LoadAd({});
      banner->Show();
      // The load action holds the banner weakly, so it needs an owner beyond this scope or it
      // would be gone before the load lands.
      testAdvert_ = banner;
      break;
    }
    case AdKind::Interstitial: {
      auto ad = CreateInterstitial(adUnitId);
      // Subscribed before LoadAd; the handler takes the advert from `sender` rather than capturing
      // `ad`, which would make the advert keep itself alive.
      ad->OnAdLoaded.Subscribe([](AdObject& sender, const AdEventArgs&) {
        static_cast<InterstitialAd&>(sender).Show();
      });
      ad->LoadAd({});
      testAdvert_ = ad;
      break;
    }
    case AdKind::RewardedVideo: {
      // The video is shared with the game: only the first load that lands is shown here.
      auto token = std::make_shared<AdEvent<AdEventArgs>::Token>(0);
      *token = rewarded_->OnAdLoaded.Subscribe([token](AdObject& sender, const AdEventArgs&) {
        auto& video = static_cast<RewardBasedVideoAd&>(sender);
        // The handler reads its token through a shared pointer because Subscribe returns it only
        // after the handler is made. Raise works on a snapshot, so the handler can remove itself
        // while running.
        video.OnAdLoaded.Unsubscribe(*token);
        video.Show();
      });
      // If the game loads a video before this load lands, this one is superseded and the handler
      // shows the game's video instead.
      rewarded_->LoadAd({}, adUnitId);
      break;
    }
  }
}

// Defaulted here, where Pending is a complete type, as destroying the pending list requires.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::Initialize(std::string_view appId) { appId_ = std::string(appId); }

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(std::string_view adUnitId,
                                                                 AdSize /*size*/,
                                                                 AdPosition /*position*/) {
  // The list holds banners weakly; dropping dead entries here keeps it from growing with every
  // banner ever made.
  std::erase_if(banners_, [](const std::weak_ptr<Banner>& b) { return b.expired(); });
  auto banner = std::make_shared<Banner>(*this, std::string(adUnitId));
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(std::string_view adUnitId) {
  return std::make_shared<Interstitial>(*this, std::string(adUnitId));
}

std::shared_ptr<RewardBasedVideoAd> SimulatedAdNetwork::RewardBasedVideo() { return rewarded_; }

void SimulatedAdNetwork::Schedule(double delaySeconds, std::function<void()> action) {
  // A negative delay counts as 0. Even then the action waits for a DeliverEvents call and never
  // runs inside Schedule.
  pending_.push_back({now_ + std::max(delaySeconds, 0.0), nextSequence_++, std::move(action)});
}

// The slot is a weak reference, so it also becomes free when the owner drops the advert in
// mid-show.
bool SimulatedAdNetwork::FullScreenBusy() const { return !fullScreen_.expired(); }

// Claims the screen and resets the state of the previous show. Callers check FullScreenBusy()
// first, and set closeShown_ afterwards with the number returned.
std::uint64_t SimulatedAdNetwork::BeginShow(std::weak_ptr<AdObject> ad, AdKind kind) {
  fullScreen_ = std::move(ad);
  fullScreenKind_ = kind;
  videoStartedAt_ = now_;
  videoEnded_ = false;
  viewerAway_ = false;
  return ++show_;
}

bool SimulatedAdNetwork::StillShowing(std::uint64_t show) const {
  // Both tests are needed: the number rules out steps of an earlier show, and the slot rules out
  // steps after this show has closed, since closing leaves the number unchanged.
  return show == show_ && FullScreenBusy();
}

void SimulatedAdNetwork::PressClose() {
  const SimulatedAdView view = View();
  // Queued rather than called, so that OnAdClosed is raised from DeliverEvents. A second press
  // before the next delivery does no harm: its step finds the show over.
  if (view.canClose) Schedule(0, closeShown_);
}

void SimulatedAdNetwork::PressSkip() {
  const SimulatedAdView view = View();
  if (view.canSkip) Schedule(0, closeShown_);
}

void SimulatedAdNetwork::DeliverEvents(double realSeconds) {
  now_ += std::max(realSeconds, 0.0);
  // Take out what is due first: whatever the handlers schedule now waits for the next call.
  std::vector<Pending> due, later;
  // Ten frames of 0.1 add up to slightly less than 1, yet with the tolerance a delay of 1 second
  // is over on the tenth.
  for (Pending& p : pending_) (p.due <= now_ + kDueTolerance ? due : later).push_back(std::move(p));
  pending_ = std::move(later);
  // One long frame can make a whole show due at once; sorting keeps its reward ahead of its close.
  // The sequence settles ties, which std::sort alone would leave in any order.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  // now_ already stands at the end of the frame, so delays scheduled by these actions count from
  // there, not from the action's own due time.
  for (Pending& p : due) p.action();
}

SimulatedAdView SimulatedAdNetwork::View() const {
  SimulatedAdView view;
  // Searched from the newest, so of several banners on screen the one created last is reported.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    auto banner = it->lock();
    if (!banner || !banner->OnScreen()) continue;
    view.bannerShown = true;
    view.bannerAdUnitId = banner->AdUnitId();
    break;
  }
  if (auto ad = fullScreen_.lock()) {
    view.fullScreenShown = true;
    view.fullScreenKind = fullScreenKind_;
    view.fullScreenAdUnitId = ad->AdUnitId();
    const bool video = fullScreenKind_ == AdKind::RewardedVideo;
    if (video && !videoEnded_) {
      // A 30-second video started at 12 has 22 seconds left at 20. The floor of 0 matters when the
      // viewer acts only after the video's length has passed.
      view.videoSecondsLeft = std::max(0.0, videoLength_ - (now_ - videoStartedAt_));
    }
    view.viewerAway = viewerAway_;
    // An interstitial can be closed at once, a video only after its end; until then it can be
    // skipped, so the two are never allowed together.
    view.canClose = !viewerAway_ && (!video || videoEnded_);
    view.canSkip = !viewerAway_ && video && !videoEnded_;
  }
  return view;
}

// ---------------------------------------------------------------------------------------------
// The --ads switch.

Result<SimulatedAdSettings> ParseAdsSwitch(std::string_view text, SimulatedAdSettings base) {
  // Words change this copy from left to right, so later ones win: "no-banner,fill" ends with
  // banners filling.
  SimulatedAdSettings s = base;
  auto seconds = [](std::string_view value) -> std::optional<double> {
    double v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The whole value must be a number: "2s" and an empty value fail. from_chars also accepts
    // "inf" and "nan", hence the finite check.
    if (ec != std::errc{} || end != value.data() + value.size() || !std::isfinite(v) || v < 0) {
      return std::nullopt;
    }
    return v;
  };
  std::size_t start = 0;
  // Runs at least once, so empty text is one empty word and is refused as unknown, as is the one
  // after a trailing comma.
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view word = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    // Without this test npos + 1 would wrap to 0 and a word with no '=' would become its own
    // value.
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : word.substr(equals + 1);
    if (word == "fill" || word == "no-fill") {
      s.bannerFills = s.interstitialFills = s.rewardedFills = word == "fill";
    } else if (word == "no-banner") {
      s.bannerFills = false;
    } else if (word == "no-interstitial") {
      s.interstitialFills = false;
    } else if (word == "no-rewarded") {
      s.rewardedFills = false;
    } else if (word == "watch") {
      s.viewer = AdViewer::WatchToEnd;
    } else if (word == "skip") {
      s.viewer = AdViewer::Skip;
    } else if (word == "leave") {
      s.viewer = AdViewer::LeaveApplication;
    } else if (word == "player") {
      s.viewer = AdViewer::Player;
    } else if (word == "show=banner") {
      s.showTestAdvert = AdKind::Banner;
    } else if (word == "show=interstitial") {
      s.showTestAdvert = AdKind::Interstitial;
    } else if (word == "show=video") {
      s.showTestAdvert = AdKind::RewardedVideo;
    } else if (equals != std::string_view::npos && (name == "delay" || name == "video")) {
      auto v = seconds(value);
      if (!v) return Error{fmt::format("--ads {}: {} needs seconds, 0 or more", text, name)};
      (name == "delay" ? s.loadDelaySeconds : s.videoSeconds) = *v;
    } else {
      return Error{fmt::format(
          "--ads {}: unknown word \"{}\"; use fill, no-fill, no-banner, no-interstitial, "
          "no-rewarded, watch, skip, leave, player, delay=SECONDS, video=SECONDS, show=banner, "
          "show=interstitial, show=video",
          text, word)};
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return s;
}

}  // namespace ct
