// The advert manager over a driven simulated network: one manager for the process, the
// identifiers of test mode, interstitial requests and retries, scene changes behind an
// interstitial, the rewarded video's outcomes, and that every event waits for a frame.

#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdSetting.h"
#include "ads/AdsSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "support/EngineFixture.h"
#include "support/QuickAdNetwork.h"

namespace ct {
namespace {

using test::kFrame;
using test::QuickAdNetwork;

// Long enough for every load, advert and video of QuickAdNetwork() to play out.
constexpr double kSettle = 3.0;

// The three requests a manager in test mode makes on first use, declared in the order it makes
// them. A load is compared by advert kind and unit identifier together.
const SimulatedAdLoad kTestBannerLoad{AdKind::Banner, AdTestIdentifiers::bannerID};
const SimulatedAdLoad kTestInterstitialLoad{AdKind::Interstitial,
                                            AdTestIdentifiers::interstitialID};
const SimulatedAdLoad kTestRewardedLoad{AdKind::RewardedVideo, AdTestIdentifiers::rewardedID};

// A game with a splash, a menu and a level scene, its advert hook, and a fresh network and
// manager; the level is the current scene.
class AdsManagerTest : public ::testing::Test {
 protected:
  // Tests that need other network behaviour call `Restart` again themselves, which discards this
  // engine and network.
  void SetUp() override { Restart(QuickAdNetwork()); }
  // The manager and the two flags belong to the process, not to the engine, so they must be
  // cleared here or the next test would inherit them. The manager is destroyed while the engine
  // still exists, as in `Restart`.
  void TearDown() override {
    AdsManager::DestroyDefaultManager();
    engine_.reset();
    AdSetting::RestoreDefaults();
    AdsManager::adSeen = AdsManager::adNotSeen = false;
  }

  // Rebuilds everything except the manager, which comes into being when a test first calls
  // `defaultManager()`. Settings are put back to their defaults here, so a test changes them after
  // this call and before that first use. `adSeen` and `adNotSeen` are left alone.
  void Restart(const SimulatedAdSettings& settings) {
    AdsManager::DestroyDefaultManager();
    engine_.reset();
    AdSetting::RestoreDefaults();
    auto network = std::make_unique<SimulatedAdNetwork>(settings);
    // The plain pointer has to be taken before ownership moves into the `AdsSystem` below.
    network_ = network.get();
    engine_ = std::make_unique<Engine>();
    auto catalog = std::make_unique<test::CodeSceneCatalog>();
    // The scenes are empty; only their names matter. Any other name, such as "Credits", counts as
    // outside the build list.
    for (const char* name : {"Splash", "MainMenu", "3D Demo Scene"}) {
      catalog->Add(name, [](Scene&) { return Success(); });
    }
    engine_->SetCatalog(std::move(catalog));
    engine_->AddSystem(std::make_unique<AdsSystem>(*engine_, std::move(network)));
    ASSERT_TRUE(engine_->LoadSceneNow("3D Demo Scene").Ok());
  }

  // Rounds up to whole frames, so at least the given time passes. Zero seconds runs no frame at
  // all, which some cases use to act before any advert event has arrived.
  void RunSeconds(double seconds) { test::RunFrames(*engine_, int(std::ceil(seconds / kFrame))); }

  /// Does `act` (between two frames, as a caller outside the frame would), then runs `seconds`
  /// of frames, and tells what a player would have noticed, in order: adverts appearing and
  /// going, scene changes, the manager's information lines and its two flags.
  std::vector<std::string> Watch(double seconds, const std::function<void()>& act = {}) {
    // Captures only for the length of this call, so lines logged before it never enter the trace.
    LogCapture log;
    std::vector<std::string> seen;
    SimulatedAdView before = network_->View();
    std::string scene = engine_->CurrentScene().Name();
    bool adSeen = AdsManager::adSeen, adNotSeen = AdsManager::adNotSeen;
    // Compares the present state with the last snapshot, appends the differences and moves the
    // snapshot on. Within one call the order is fixed: log lines, advert shown, advert gone,
    // scene, `adSeen`, `adNotSeen`. Expected traces therefore follow this order for things that
    // happen in the same frame, whatever came first inside it.
    auto note = [&] {
      for (const std::string& line : log.Texts(LogLevel::Info)) seen.push_back(line);
      // Without this, each line would be noted again after every later frame.
      log.Clear();
      SimulatedAdView now = network_->View();
      // Indexed by the numeric value of `AdKind`, so the order of these names has to match the
      // enumeration.
      const char* kind[] = {"banner", "interstitial", "video"};
      if (now.fullScreenShown && !before.fullScreenShown) {
        seen.push_back(std::string(kind[int(now.fullScreenKind)]) + " shown");
      }
      // The kind is taken from the earlier snapshot, since the present one no longer has an advert
      // on screen to describe.
      if (!now.fullScreenShown && before.fullScreenShown) {
        seen.push_back(std::string(kind[int(before.fullScreenKind)]) + " gone");
      }
      before = now;
      if (engine_->CurrentScene().Name() != scene) {
        scene = engine_->CurrentScene().Name();
        seen.push_back("scene " + scene);
      }
      // Changes are noted in both directions: a flag that is cleared appears with a leading
      // exclamation mark.
      if (AdsManager::adSeen != adSeen) seen.push_back(AdsManager::adSeen ? "adSeen" : "!adSeen");
      if (AdsManager::adNotSeen != adNotSeen) {
        seen.push_back(AdsManager::adNotSeen ? "adNotSeen" : "!adNotSeen");
      }
      adSeen = AdsManager::adSeen;
      adNotSeen = AdsManager::adNotSeen;
    };
    // The default argument is an empty function, so `Watch(0.5)` merely observes.
    if (act) act();
    note();  // what `act` did at once
    // Noting after every single frame keeps events of different frames in their true order.
    for (int i = 0; i < int(std::ceil(seconds / kFrame)); ++i) {
      engine_->Frame(kFrame);
      note();
    }
    return seen;
  }

  /// Loads of one kind, in order.
  std::vector<std::string> Loads(AdKind kind) const {
    // The network records requests from its creation on, including those that fail, so the result
    // counts attempts rather than adverts received. `Restart` begins a new record.
    std::vector<std::string> units;
    for (const SimulatedAdLoad& l : network_->Loads()) {
      if (l.kind == kind) units.push_back(l.adUnitId);
    }
    return units;
  }

  std::unique_ptr<Engine> engine_;
  // Not owned: the network belongs to the `AdsSystem` inside `engine_` and dies with it, so this
  // pointer is valid only until `engine_` is reset.
  SimulatedAdNetwork* network_ = nullptr;
};

using Trace = std::vector<std::string>;

TEST_F(AdsManagerTest, OneManagerServesTheWholeRunAcrossSceneLoads) {
  AdsManager::adSeen = AdsManager::adNotSeen = true;  // left over from an earlier level
  // The first use creates the manager, clears both flags and issues all three requests at once. No
  // frame runs before the checks below.
  AdsManager& first = AdsManager::defaultManager();
  EXPECT_FALSE(AdsManager::adSeen);
  EXPECT_FALSE(AdsManager::adNotSeen);
  EXPECT_EQ(network_->InitializedAppId(), AdTestIdentifiers::appID);
  EXPECT_EQ(network_->Loads(), (std::vector<SimulatedAdLoad>{kTestBannerLoad, kTestInterstitialLoad,
                                                             kTestRewardedLoad}));

  // Each step goes to a scene other than the current one, starting from the level, so every pass
  // is a real scene change.
  for (const char* scene : {"MainMenu", "3D Demo Scene", "MainMenu"}) {
    SCOPED_TRACE(scene);
    engine_->LoadScene(scene);
    RunSeconds(0.5);
    ASSERT_EQ(engine_->CurrentScene().Name(), scene);
    // Comparing addresses shows that the same object survived, not merely an equal one.
    EXPECT_EQ(&AdsManager::defaultManager(), &first);
  }
  // Nothing was started again: only the banner's second request at the first interstitial event.
  EXPECT_EQ(network_->Loads(), (std::vector<SimulatedAdLoad>{kTestBannerLoad, kTestInterstitialLoad,
                                                             kTestRewardedLoad, kTestBannerLoad}));
}

TEST_F(AdsManagerTest, IdentifiersFollowTestMode) {
  struct Case {
    const char* name;
    bool testMode;
    // With live identifiers the first interstitial request uses a unit of its own and later ones
    // use the regular unit; in test mode both are the same.
    std::string appID, bannerID, firstInterstitial, laterInterstitial, rewardedID;
    bool rewardLoads;
  };
  const Case cases[] = {
      {"test mode", true, AdTestIdentifiers::appID, AdTestIdentifiers::bannerID,
       AdTestIdentifiers::interstitialID, AdTestIdentifiers::interstitialID,
       AdTestIdentifiers::rewardedID, true},
      // The shipped identifiers have no banner or rewarded unit: those loads fail.
      {"live identifiers", false, AdDefaultIdentifiers::appID, "",
       AdDefaultIdentifiers::loadingInterstitialID, AdDefaultIdentifiers::interstitialID, "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(QuickAdNetwork());
    // Has to stand between `Restart`, which restores the default, and the first use of the
    // manager, which picks the identifiers.
    AdSetting::testMode = c.testMode;
    AdsManager& ads = AdsManager::defaultManager();
    RunSeconds(0.5);
    ads.ShowPreLevelAd();  // shown, closed, and the next one requested
    RunSeconds(kSettle);

    EXPECT_EQ(network_->InitializedAppId(), c.appID);
    // Two banner requests: one at creation and one at the first interstitial event. The second
    // interstitial's load adds no third.
    EXPECT_EQ(Loads(AdKind::Banner), (std::vector<std::string>{c.bannerID, c.bannerID}));
    EXPECT_EQ(Loads(AdKind::Interstitial),
              (std::vector<std::string>{c.firstInterstitial, c.laterInterstitial}));
    EXPECT_EQ(Loads(AdKind::RewardedVideo), (std::vector<std::string>{c.rewardedID}));
    EXPECT_EQ(ads.RewardLoaded(), c.rewardLoads);
    EXPECT_EQ(AdSetting::zorvLoadingInterstitialID, "") << "the loading unit is used once";
    EXPECT_EQ(AdSetting::zorvNativeID, AdDefaultIdentifiers::nativeID);
    EXPECT_EQ(AdSetting::quabGameID, AdDefaultIdentifiers::quabGameID);
  }
}

TEST_F(AdsManagerTest, EmptyRewardedUnitIsReportedAsTheNetworkSaysIt) {
  AdSetting::testMode = false;
  // Opened before the manager exists, so the expected single line covers everything it logs at
  // information level from creation on. The interstitial that loads and the banner that fails add
  // none.
  LogCapture log;
  AdsManager::defaultManager();
  RunSeconds(0.5);
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (Trace{"HandleRewardBasedVideoFailedToLoad event received with message: "
                   "Ad unit identifier is empty"}));
}

TEST_F(AdsManagerTest, PreLevelAdBeforeAnythingLoadedShowsAndRequestsNothing) {
  AdsManager& ads = AdsManager::defaultManager();
  const std::vector<SimulatedAdLoad> loads = network_->Loads();
  // The pre-level advert does not wait for a pending load. The interstitial finishes loading while
  // this runs, yet the trace shows none; `ShowZorvInterstitial` with a scene name behaves
  // differently and shows the advert once it arrives.
  Trace seen = Watch(kSettle, [&] {
    ads.ShowPreLevelAd();
    // Checked inside the action, before any frame, so it covers the call itself.
    EXPECT_EQ(network_->Loads(), loads);
  });
  EXPECT_EQ(seen, (Trace{"HandleRewardBasedVideoLoaded event received"})) << "no advert shown";
  EXPECT_TRUE(ads.isZorvInterstitialAvailable()) << "the first interstitial still loaded";
}

TEST_F(AdsManagerTest, AfterAFailedLoadOnlyThePreLevelAndSceneAdvertsAskAgain) {
  struct Case {
    const char* name;
    std::function<void(AdsManager&)> call;
    bool requestsAgain;
  };
  const Case cases[] = {
      {"ShowPauseAd", [](AdsManager& a) { a.ShowPauseAd(); }, false},
      {"ShowFailureAd", [](AdsManager& a) { a.ShowFailureAd(); }, false},
      {"ShowVictoryAd", [](AdsManager& a) { a.ShowVictoryAd(); }, false},
      {"ShowCloseAd", [](AdsManager& a) { a.ShowCloseAd(); }, false},
      {"ShowPreLevelAd", [](AdsManager& a) { a.ShowPreLevelAd(); }, true},
      {"ShowZorvInterstitial", [](AdsManager& a) { a.ShowZorvInterstitial(""); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings s = QuickAdNetwork();
    // Makes every interstitial request fail, the repeated ones included.
    s.interstitialFills = false;
    Restart(s);
    AdsManager& ads = AdsManager::defaultManager();
    RunSeconds(0.5);
    // Confirms the starting point: half a second after creation there has been one request, and
    // its failure alone did not cause another.
    ASSERT_EQ(Loads(AdKind::Interstitial),
              (std::vector<std::string>{AdTestIdentifiers::interstitialID}));

    c.call(ads);
    // No frame runs between the two calls, so the outcome of a new request cannot have arrived
    // yet. For `ShowPreLevelAd` the record holds two requests, the original and one retry, not
    // three.
    c.call(ads);  // a second call finds the new request pending, not a failure
    std::vector<std::string> expected{AdTestIdentifiers::interstitialID};
    if (c.requestsAgain) expected.push_back(AdTestIdentifiers::interstitialID);
    EXPECT_EQ(Loads(AdKind::Interstitial), expected);
    EXPECT_EQ(engine_->CurrentScene().Name(), "3D Demo Scene");
  }
}

TEST_F(AdsManagerTest, AClosedInterstitialStartsANewRequestAndLoadsNoScene) {
  struct Case {
    const char* name;
    std::function<void(AdsManager&)> show;
  };
  const Case cases[] = {
      {"ShowPreLevelAd", [](AdsManager& a) { a.ShowPreLevelAd(); }},
      {"ShowPauseAd", [](AdsManager& a) { a.ShowPauseAd(); }},
      {"ShowZorvInterstitial without a scene", [](AdsManager& a) { a.ShowZorvInterstitial(""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(QuickAdNetwork());
    AdsManager& ads = AdsManager::defaultManager();
    RunSeconds(0.5);
    // The advert must be ready beforehand, otherwise the calls below would have nothing to show.
    ASSERT_TRUE(ads.isZorvInterstitialAvailable());
    // The rewarded video's loaded message arrived during the half second before, so it is missing
    // from this trace. A scene change would appear as an extra entry and fail the comparison.
    Trace seen = Watch(kSettle, [&] {
      c.show(ads);
      EXPECT_FALSE(ads.isZorvInterstitialAvailable()) << "a shown advert is used up";
    });
    EXPECT_EQ(seen, (Trace{"interstitial shown", "interstitial gone"}));
    // One request from creation and one after the advert closed; showing it makes no request of
    // its own.
    EXPECT_EQ(Loads(AdKind::Interstitial),
              (std::vector<std::string>{AdTestIdentifiers::interstitialID,
                                        AdTestIdentifiers::interstitialID}));
    EXPECT_TRUE(ads.isZorvInterstitialAvailable()) << "the next one has loaded";
  }
}

TEST_F(AdsManagerTest, ZorvInterstitialLoadsItsSceneBehindTheAdvert) {
  struct Case {
    const char* name;
    // Applies to the request made at creation; `fillsLater` replaces it just before the call under
    // test.
    bool fills = true;
    double callAfterSeconds = 0.5;  // 0: while the first interstitial is still loading
    bool fillsLater = true;         // for the new request after a failure
    bool editor = false;
    const char* target = "MainMenu";
    Trace seen;
    // Null means that no warning at all may be logged.
    const char* warning = nullptr;
  };
  // The scene changes only after the advert has gone. The editor case differs: there the change
  // falls between the advert appearing and going.
  const Trace behindTheAdvert{"interstitial shown", "interstitial gone", "scene MainMenu"};
  const Case cases[] = {
      {.name = "loaded", .seen = behindTheAdvert},
      {.name = "still loading", .callAfterSeconds = 0, .seen = behindTheAdvert},
      {.name = "still loading, then fails",
       .fills = false,
       .callAfterSeconds = 0,
       .seen = {"scene MainMenu"}},
      {.name = "after a failure, the new request loads",
       .fills = false,
       .fillsLater = true,
       .seen = behindTheAdvert},
      {.name = "after a failure, the new request fails too",
       .fills = false,
       .fillsLater = false,
       .seen = {"scene MainMenu"}},
      {.name = "in the editor the scene loads at once",
       .editor = true,
       .seen = {"interstitial shown", "scene MainMenu", "interstitial gone"}},
      {.name = "a scene outside the build list",
       .target = "Credits",
       .seen = {"interstitial shown", "interstitial gone"},
       .warning = "ShowZorvInterstitial: scene \"Credits\" is not in the build list and will "
                  "not be loaded"},
      {.name = "scene names are case-sensitive",
       .target = "mainmenu",
       .seen = {"interstitial shown", "interstitial gone"},
       .warning = "ShowZorvInterstitial: scene \"mainmenu\" is not in the build list and will "
                  "not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings s = QuickAdNetwork();
    s.interstitialFills = c.fills;
    // A fresh engine puts the level back as the current scene; a case that ended in the menu would
    // otherwise hide the next change to it.
    Restart(s);
    AdPlatform::runningInEditor = c.editor;
    AdsManager& ads = AdsManager::defaultManager();
    // With zero seconds no frame runs, so the first request is still pending when the scene is
    // asked for.
    RunSeconds(c.callAfterSeconds);
    // Affects only requests made from here on. In "still loading, then fails" this turns true
    // while the first request is pending, yet that request is still expected to fail; in the cases
    // after a failure it decides how the retry ends.
    network_->Settings().interstitialFills = c.fillsLater;

    // A capture of its own for the warnings, because `Watch` reports information lines only.
    LogCapture log;
    Trace seen = Watch(kSettle, [&] { ads.ShowZorvInterstitial(c.target); });
    // The video's loaded message falls inside the watched time only when the call comes at zero
    // seconds. Removing it lets early and late calls share one expected trace.
    std::erase(seen, "HandleRewardBasedVideoLoaded event received");
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(log.Texts(LogLevel::Warning), c.warning ? Trace{c.warning} : Trace{});
  }
}

TEST_F(AdsManagerTest, RewardedVideoOutcomes) {
  struct Case {
    const char* name;
    AdViewer viewer;
    bool fills;
    // `load` is what is noticed in the half second after creation, `watch` what follows the
    // player's request.
    Trace load, watch;
  };
  const Trace loaded{"HandleRewardBasedVideoLoaded event received"};
  // In every case where a video plays, closing it sets `adNotSeen`, even after it was watched to
  // the end. A full viewing thus leaves both flags set, `adSeen` first, so `adNotSeen` alone does
  // not tell that the video was skipped. Leaving the application ends like skipping, with one more
  // event.
  const Case cases[] = {
      {"watched to the end",
       AdViewer::WatchToEnd,
       true,
       loaded,
       {"video shown", "HandleRewardBasedVideoOpened event received",
        "HandleRewardBasedVideoStarted event received", "adSeen",
        "HandleRewardBasedVideoClosed event received", "video gone", "adNotSeen"}},
      {"skipped",
       AdViewer::Skip,
       true,
       loaded,
       {"video shown", "HandleRewardBasedVideoOpened event received",
        "HandleRewardBasedVideoStarted event received",
        "HandleRewardBasedVideoClosed event received", "video gone", "adNotSeen"}},
      {"left the application",
       AdViewer::LeaveApplication,
       true,
       loaded,
       {"video shown", "HandleRewardBasedVideoOpened event received",
        "HandleRewardBasedVideoStarted event received",
        "HandleRewardBasedVideoLeftApplication event received",
        "HandleRewardBasedVideoClosed event received", "video gone", "adNotSeen"}},
      {"no video to show",
       AdViewer::WatchToEnd,
       false,
       {"HandleRewardBasedVideoFailedToLoad event received with message: No fill"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings s = QuickAdNetwork();
    s.viewer = c.viewer;
    s.rewardedFills = c.fills;
    s.interstitialFills = false;  // keeps interstitial traffic out of the picture
    Restart(s);
    AdsManager& ads = AdsManager::defaultManager();
    EXPECT_EQ(Watch(0.5), c.load);
    EXPECT_EQ(ads.RewardLoaded(), c.fills);
    // The video is on screen as soon as the call returns, but its opened event waits for the next
    // frame, which is why "video shown" leads each trace.
    Trace seen = Watch(kSettle, [&] {
      ads.UserOptToWatchAd();
      // Holds in both situations: a loaded video is used up by the call, and a failed one was
      // never available.
      EXPECT_FALSE(ads.RewardLoaded());
    });
    EXPECT_EQ(seen, c.watch);
  }
}

TEST_F(AdsManagerTest, ASecondWatchInTheSameRunDoesNothing) {
  AdsManager& ads = AdsManager::defaultManager();
  RunSeconds(0.5);
  ads.UserOptToWatchAd();
  RunSeconds(kSettle);
  // Makes sure the first video really played to its reward, so that the second call is tested
  // after a completed viewing.
  ASSERT_TRUE(AdsManager::adSeen);
  AdsManager::adSeen = AdsManager::adNotSeen = false;  // as the level's continue does
  const std::vector<SimulatedAdLoad> loads = network_->Loads();

  // The empty trace rules out an advert, a log line and any change of the flags. Clearing the
  // flags above matters for this: had they stayed true, setting them again would go unnoticed.
  EXPECT_EQ(Watch(kSettle, [&] { ads.UserOptToWatchAd(); }), Trace{});
  EXPECT_FALSE(ads.RewardLoaded());
  EXPECT_EQ(network_->Loads(), loads) << "the video is not requested again";
}

TEST_F(AdsManagerTest, EventsArriveOnlyAtTheStartOfAFrame) {
  SimulatedAdSettings s = QuickAdNetwork();
  // Even a load that takes no time must not report back from inside the call that requested it;
  // callers can rely on no event interrupting them.
  s.loadDelaySeconds = 0;
  Restart(s);
  LogCapture log;
  AdsManager& ads = AdsManager::defaultManager();
  EXPECT_EQ(log.Texts(LogLevel::Info), Trace{}) << "nothing inside the first use";
  // A single frame is enough to deliver an event that is due.
  engine_->Frame(kFrame);
  EXPECT_EQ(log.Texts(LogLevel::Info), (Trace{"HandleRewardBasedVideoLoaded event received"}));

  log.Clear();
  ads.UserOptToWatchAd();
  EXPECT_EQ(log.Texts(LogLevel::Info), Trace{}) << "nothing inside UserOptToWatchAd";
  engine_->Frame(kFrame);
  // Opened and started arrive in the same frame, in this order.
  EXPECT_EQ(log.Texts(LogLevel::Info), (Trace{"HandleRewardBasedVideoOpened event received",
                                              "HandleRewardBasedVideoStarted event received"}));
}

TEST_F(AdsManagerTest, TheVideoPlaysWhileTheGameIsStopped) {
  AdsManager& ads = AdsManager::defaultManager();
  RunSeconds(0.5);
  // Stops game time while frames keep running, so the video and its events must not depend on
  // scaled time.
  engine_->GetTime().SetTimeScale(0);  // the player has died
  ads.UserOptToWatchAd();
  RunSeconds(kSettle);
  EXPECT_TRUE(AdsManager::adSeen);
  // Set by the closing event, which shows that the video also ended and did not merely reach its
  // reward.
  EXPECT_TRUE(AdsManager::adNotSeen);
}

TEST_F(AdsManagerTest, BannerShowsOnlyWhenAskedAndOnceLoaded) {
  struct Case {
    const char* name;
    // Seconds to run before `ShowBanner` is called; a negative value means it is never called.
    double showAfterSeconds;
    bool hideAfterwards;
    bool shown;
  };
  const Case cases[] = {
      {"shown after the first interstitial event", 0.5, false, true},
      {"hidden again", 0.5, true, false},
      // The first interstitial event requests a new banner, hidden like the first one.
      {"shown before the first interstitial event", 0, false, false},
      {"never asked for", -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(QuickAdNetwork());
    AdsManager& ads = AdsManager::defaultManager();
    // At zero seconds the request to show reaches only the first banner. The first interstitial
    // event then replaces that banner with a hidden one, so nothing is visible at the end. At 0.5
    // seconds the replacement has already happened and the banner stays.
    if (c.showAfterSeconds >= 0) {
      RunSeconds(c.showAfterSeconds);
      ads.ShowBanner();
    }
    // Called with no frame since `ShowBanner`; the later of the two calls decides.
    if (c.hideAfterwards) ads.HideBanner();
    RunSeconds(kSettle);
    const SimulatedAdView view = network_->View();
    EXPECT_EQ(view.bannerShown, c.shown);
    EXPECT_EQ(view.bannerAdUnitId, c.shown ? AdTestIdentifiers::bannerID : "");
  }
}

}  // namespace
}  // namespace ct
