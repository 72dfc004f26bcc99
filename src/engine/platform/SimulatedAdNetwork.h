#pragma once
// An advert network that runs inside the game: it serves test adverts after a set delay, fills
// or refuses each kind as its settings say, and acts out a viewer who watches the rewarded video
// to its end, skips it, or leaves the application through it, or waits for a person's presses. It
// shows no real advert and sends nothing anywhere. What it would put on the screen is in View(),
// for the drawing and for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/AdNetwork.h"

namespace ct {

/// What the simulated viewer does with a rewarded video.
enum class AdViewer {
  /// Watches it to the end (reward), then closes it.
  WatchToEnd = 0,
  /// Presses skip part-way (no reward); the video closes.
  Skip = 1,
  /// Taps the advert part-way and leaves the application, comes back later and closes it.
  LeaveApplication = 2,
  /// A person at the window: the adverts wait for PressClose() and PressSkip().
  Player = 3,
};

/// A kind of advert.
enum class AdKind { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

/// How a simulated network behaves. Times are seconds of unscaled time.
struct SimulatedAdSettings {
  /// Whether banner loads succeed ("no fill" otherwise).
  bool bannerFills = true;
  /// Whether interstitial loads succeed.
  bool interstitialFills = true;
  /// Whether rewarded video loads succeed.
  bool rewardedFills = true;
  /// From a load request to its loaded or failed-to-load event.
  double loadDelaySeconds = 1.0;
  /// What the viewer does with a rewarded video.
  AdViewer viewer = AdViewer::WatchToEnd;
  /// How long the viewer looks at an interstitial before pressing its close button.
  double interstitialSeconds = 3.0;
  /// Length of the rewarded video.
  double videoSeconds = 5.0;
  /// How far into the video a skipping or leaving viewer acts.
  double viewerActsAfterSeconds = 2.0;
  /// From the end of the video, or the viewer's return, to the press of the close button.
  double closeAfterSeconds = 1.0;
  /// A test advert of this kind that the network requests and shows by itself once it has
  /// loaded, so that the drawn adverts can be looked at without playing up to one; none: only
  /// the game's adverts show.
  std::optional<AdKind> showTestAdvert;
};

/// Reads the value of the game's `--ads` switch: words joined by commas, later words winning,
/// each changing `base`. "fill" and "no-fill" set every kind; "no-banner", "no-interstitial",
/// "no-rewarded" refuse one kind; "watch", "skip", "leave" choose an acted-out viewer and
/// "player" a person at the window; "delay=SECONDS" sets the load delay and "video=SECONDS" the
/// video length (0 or more); "show=banner", "show=interstitial", "show=video" show that test
/// advert by itself. An unknown word or a bad value is an error that names it.
Result<SimulatedAdSettings> ParseAdsSwitch(std::string_view text, SimulatedAdSettings base = {});

/// One load request the network received.
struct SimulatedAdLoad {
  AdKind kind = AdKind::Banner;
  std::string adUnitId;
  bool operator==(const SimulatedAdLoad&) const = default;
};

/// What the simulated network puts on the screen now.
struct SimulatedAdView {
  /// A banner with a loaded advert is showing along the lower edge.
  bool bannerShown = false;
  /// Ad unit of the banner shown; empty when none.
  std::string bannerAdUnitId;
  /// The full-screen advert on the screen: an interstitial, the rewarded video, or none
  /// (AdKind::Banner never appears here).
  bool fullScreenShown = false;
  /// Kind of the full-screen advert, when one is shown.
  AdKind fullScreenKind = AdKind::Interstitial;
  /// Ad unit of the full-screen advert; empty when none.
  std::string fullScreenAdUnitId;
  /// Seconds of the rewarded video still to play (the countdown); 0 once it has ended.
  double videoSecondsLeft = 0;
  /// The viewer has left the application through the advert and not come back yet.
  bool viewerAway = false;
  /// The full-screen advert offers its close button: an interstitial, or a video that has ended.
  bool canClose = false;
  /// The rewarded video offers its skip button: it is still playing.
  bool canSkip = false;
};

/// An advert network simulated in the process, driven by DeliverEvents().
class SimulatedAdNetwork : public AdNetwork {
 public:
  /// A network behaving as `settings` say.
  explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  void Initialize(std::string_view appId) override;
  std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId, AdSize size,
                                               AdPosition position) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) override;
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;
  void DeliverEvents(double realSeconds) override;

  /// The settings in force. Changing them affects loads and shows requested afterwards.
  SimulatedAdSettings& Settings() { return settings_; }
  /// The application identifier of the last Initialize(); empty before it.
  const std::string& InitializedAppId() const { return appId_; }
  /// Every load requested so far, in order.
  const std::vector<SimulatedAdLoad>& Loads() const { return loads_; }
  /// What is on the screen now.
  SimulatedAdView View() const;
  /// Seconds of unscaled time delivered so far.
  double Now() const { return now_; }

  /// The viewer presses the close button of the full-screen advert; ignored while View() offers
  /// none. Its closed event comes at the next DeliverEvents().
  void PressClose();
  /// The viewer presses the skip button of the rewarded video (no reward); ignored while View()
  /// offers none. Its closed event comes at the next DeliverEvents().
  void PressSkip();

 private:
  class Banner;
  class Interstitial;
  class Rewarded;
  struct Pending;

  /// Requests the test advert of settings().showTestAdvert and shows it once loaded.
  void ShowTestAdvert(AdKind kind);

  /// Runs `action` at the first DeliverEvents() at or past `Now() + delaySeconds`.
  void Schedule(double delaySeconds, std::function<void()> action);
  /// Whether a full-screen advert is on the screen (a second one is refused meanwhile).
  bool FullScreenBusy() const;
  /// Puts `ad` on the screen and returns the number of this show.
  std::uint64_t BeginShow(std::weak_ptr<AdObject> ad, AdKind kind);
  /// Whether the show numbered `show` is still on the screen.
  bool StillShowing(std::uint64_t show) const;

  SimulatedAdSettings settings_;
  std::string appId_;
  std::vector<SimulatedAdLoad> loads_;
  std::vector<std::weak_ptr<Banner>> banners_;
  std::shared_ptr<Rewarded> rewarded_;
  // The full-screen advert on the screen, if any, and when its video part started.
  std::weak_ptr<AdObject> fullScreen_;
  AdKind fullScreenKind_ = AdKind::Interstitial;
  double videoStartedAt_ = 0;
  double videoLength_ = 0;
  bool videoEnded_ = false;
  bool viewerAway_ = false;
  // The number of the last show, and what closes it (raising its closed event).
  std::uint64_t show_ = 0;
  std::function<void()> closeShown_;
  double now_ = 0;
  std::uint64_t nextSequence_ = 0;
  std::vector<Pending> pending_;
  // The test advert the network shows by itself, when its settings ask for one.
  std::shared_ptr<AdObject> testAdvert_;
};

}  // namespace ct
