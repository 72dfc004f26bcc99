// The simulated advert network: the --ads switch, load outcomes and their timing, one
// full-screen advert at a time, dropped adverts, and what it puts on the screen.

#include "engine/platform/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ct {
namespace {

// Words in the switch are applied left to right over the defaults, so a later word wins:
// "no-fill,fill" first turns all three kinds off and then on again, and "skip,watch" ends as
// WatchToEnd. "no-fill" is shorthand for the three separate "no-" words.
TEST(AdsSwitch, GoodValues) {
  struct Case {
    const char* text;
    bool banner, interstitial, rewarded;
    AdViewer viewer;
    double delay, video;
  };
  // Expected values for words a row does not mention come from a default-constructed object, so
  // changing a default delay or video length does not break these rows.
  const SimulatedAdSettings d;
  const Case cases[] = {
      {"fill", true, true, true, AdViewer::WatchToEnd, d.loadDelaySeconds, d.videoSeconds},
      {"no-fill", false, false, false, AdViewer::WatchToEnd, d.loadDelaySeconds, d.videoSeconds},
      {"no-interstitial,skip", true, false, true, AdViewer::Skip, d.loadDelaySeconds,
       d.videoSeconds},
      {"no-banner,no-rewarded,leave", false, true, false, AdViewer::LeaveApplication,
       d.loadDelaySeconds, d.videoSeconds},
      {"no-fill,fill", true, true, true, AdViewer::WatchToEnd, d.loadDelaySeconds, d.videoSeconds},
      {"skip,watch,delay=2.5,video=0", true, true, true, AdViewer::WatchToEnd, 2.5, 0},
      {"delay=0", true, true, true, AdViewer::WatchToEnd, 0, d.videoSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = ParseAdsSwitch(c.text);
    // The fatal check comes before any r-> access, since a failed result has no settings to read.
    // It also ends the whole test, so later rows do not run after a failure here.
    ASSERT_TRUE(r.Ok()) << r.Message();
    EXPECT_EQ(r->bannerFills, c.banner);
    EXPECT_EQ(r->interstitialFills, c.interstitial);
    EXPECT_EQ(r->rewardedFills, c.rewarded);
    EXPECT_EQ(r->viewer, c.viewer);
    EXPECT_DOUBLE_EQ(r->loadDelaySeconds, c.delay);
    EXPECT_DOUBLE_EQ(r->videoSeconds, c.video);
  }
}

// The full message is compared: "--ads ", the switch text as given, a colon, then the complaint.
// One bad word rejects the whole switch, even among good ones: "skip,,watch" fails on the empty
// word between its commas. Words are case-sensitive, and a word that takes no value is unknown
// once it has one, as in "skip=1".
TEST(AdsSwitch, BadValuesNameTheWord) {
  // This tail belongs to unknown words alone; a bad number gets its own shorter message. Text and
  // order must match the parser's list exactly, so a new switch word has to be added here too.
  const std::string words =
      "; use fill, no-fill, no-banner, no-interstitial, no-rewarded, watch, skip, leave, player, "
      "delay=SECONDS, video=SECONDS, show=banner, show=interstitial, show=video";
  struct Case {
    const char* text;
    std::string error;
  };
  // For seconds the entire value must be a finite number of at least 0. That rules out "inf" and
  // the trailing unit in "3s" as well as negative or empty values, while "delay=0" is accepted in
  // the test above.
  const Case cases[] = {
      {"", "--ads : unknown word \"\"" + words},
      {"no-fil", "--ads no-fil: unknown word \"no-fil\"" + words},
      {"skip,,watch", "--ads skip,,watch: unknown word \"\"" + words},
      {"Skip", "--ads Skip: unknown word \"Skip\"" + words},
      {"skip=1", "--ads skip=1: unknown word \"skip=1\"" + words},
      {"delay=-1", "--ads delay=-1: delay needs seconds, 0 or more"},
      {"delay=soon", "--ads delay=soon: delay needs seconds, 0 or more"},
      {"delay=inf", "--ads delay=inf: delay needs seconds, 0 or more"},
      {"video=", "--ads video=: video needs seconds, 0 or more"},
      {"video=3s", "--ads video=3s: video needs seconds, 0 or more"},
      {"show=popup", "--ads show=popup: unknown word \"show=popup\"" + words},
      {"show", "--ads show: unknown word \"show\"" + words},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = ParseAdsSwitch(c.text);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Message(), c.error);
  }
}

// Parsing starts from the settings passed in and changes just what the words name.
// "no-interstitial" therefore keeps a Player viewer, and "watch" replaces it. Of several show=
// words the last one stays: "show=video,show=interstitial" leaves Interstitial.
TEST(AdsSwitch, WordsChangeTheGivenSettingsOnly) {
  struct Case {
    const char* text;
    AdViewer baseViewer;
    AdViewer viewer;
    bool interstitialFills;
    std::optional<AdKind> shown;
  };
  const Case cases[] = {
      {"player", AdViewer::WatchToEnd, AdViewer::Player, true, std::nullopt},
      {"no-interstitial", AdViewer::Player, AdViewer::Player, false, std::nullopt},
      {"watch", AdViewer::Player, AdViewer::WatchToEnd, true, std::nullopt},
      {"skip,player", AdViewer::WatchToEnd, AdViewer::Player, true, std::nullopt},
      {"show=banner", AdViewer::Player, AdViewer::Player, true, AdKind::Banner},
      {"show=video,show=interstitial", AdViewer::Player, AdViewer::Player, true, AdKind::Interstitial},
      {"show=video", AdViewer::Skip, AdViewer::Skip, true, AdKind::RewardedVideo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Only the viewer differs from the defaults in this base, which is why rows without a fill
    // word expect interstitialFills to be true and rows without show= expect no test advert.
    auto r = ParseAdsSwitch(c.text, SimulatedAdSettings{.viewer = c.baseViewer});
    ASSERT_TRUE(r.Ok()) << r.Message();
    EXPECT_EQ(r->viewer, c.viewer);
    EXPECT_EQ(r->interstitialFills, c.interstitialFills);
    EXPECT_EQ(r->showTestAdvert, c.shown);
  }
}

// The test creates, loads and shows no advert itself: setting showTestAdvert is enough to make the
// network do it. An advert that does not fill leaves the screen empty.
TEST(AdsSimulatedNetwork, ShowsItsOwnTestAdvertOnceLoadedWhenAsked) {
  struct Case {
    const char* name;
    AdKind kind;
    bool fills;
    bool banner, fullScreen;
  };
  const Case cases[] = {
      {"banner", AdKind::Banner, true, true, false},
      {"interstitial", AdKind::Interstitial, true, false, true},
      {"rewarded video", AdKind::RewardedVideo, true, false, true},
      {"interstitial, no fill", AdKind::Interstitial, false, false, false},
  };
  constexpr double kDelay = 0.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Player viewer leaves a full-screen advert up until a button is pressed, so the later
    // look at the screen does not depend on how long a simulated viewer would take to close it.
    SimulatedAdSettings s{.loadDelaySeconds = kDelay, .viewer = AdViewer::Player, .showTestAdvert = c.kind};
    s.bannerFills = s.interstitialFills = s.rewardedFills = c.fills;
    SimulatedAdNetwork network(s);
    // Delivering 0 seconds gives the network a turn without moving its clock, so the load is still
    // 0.5 seconds from its end when the first view is taken.
    network.DeliverEvents(0);
    const SimulatedAdView before = network.View();
    EXPECT_FALSE(before.bannerShown || before.fullScreenShown) << "shown before it loaded";
    network.DeliverEvents(kDelay);
    network.DeliverEvents(0);
    const SimulatedAdView after = network.View();
    EXPECT_EQ(after.bannerShown, c.banner);
    EXPECT_EQ(after.fullScreenShown, c.fullScreen);
    if (c.fullScreen) {
      // The kind is compared just for full-screen rows; with nothing on the screen the test makes
      // no demand on that field.
      EXPECT_EQ(after.fullScreenKind, c.kind);
    }
  }
}

// Events an advert raised, as "event: message".
struct Heard {
  // Kept in the order raised, so a comparison checks sequence and count as well as content. The
  // handlers below capture this, so a Heard must stay at the same address for as long as its
  // adverts can raise events.
  std::vector<std::string> events;
  // Opening is not recorded for interstitials, so their expected lists hold just loaded, failed
  // and closed. Tests that call Listen after the load has been delivered do not see "loaded"
  // either.
  void Listen(InterstitialAd& ad) {
    ad.OnAdLoaded.Subscribe([this](AdObject&, const AdEventArgs&) { events.push_back("loaded"); });
    ad.OnAdFailedToLoad.Subscribe([this](AdObject&, const AdFailedToLoadEventArgs& a) {
      events.push_back("failed: " + a.message);
    });
    ad.OnAdClosed.Subscribe([this](AdObject&, const AdEventArgs&) { events.push_back("closed"); });
  }
  void Listen(RewardBasedVideoAd& ad) {
    ad.OnAdLoaded.Subscribe([this](AdObject&, const AdEventArgs&) { events.push_back("loaded"); });
    ad.OnAdFailedToLoad.Subscribe([this](AdObject&, const AdFailedToLoadEventArgs& a) {
      events.push_back("failed: " + a.message);
    });
    ad.OnAdOpening.Subscribe(
        [this](AdObject&, const AdEventArgs&) { events.push_back("opening"); });
    ad.OnAdStarted.Subscribe(
        [this](AdObject&, const AdEventArgs&) { events.push_back("started"); });
    ad.OnAdRewarded.Subscribe([this](AdObject&, const Reward&) { events.push_back("rewarded"); });
    ad.OnAdClosed.Subscribe([this](AdObject&, const AdEventArgs&) { events.push_back("closed"); });
    ad.OnAdLeavingApplication.Subscribe(
        [this](AdObject&, const AdEventArgs&) { events.push_back("left"); });
  }
};

// An empty ad unit fails with its own message even when the settings say the kind fills, and it
// fails after the delay like any other load, not inside LoadAd.
TEST(AdsSimulatedNetwork, LoadsEndAfterTheirDelayAsTheSettingsSay) {
  struct Case {
    const char* name;
    AdKind kind;
    bool fills;
    const char* adUnit;
    std::vector<std::string> heard;
    bool loaded;
  };
  const Case cases[] = {
      {"interstitial", AdKind::Interstitial, true, "unit/1", {"loaded"}, true},
      {"interstitial, no fill", AdKind::Interstitial, false, "unit/1", {"failed: No fill"}, false},
      {"interstitial, empty unit",
       AdKind::Interstitial,
       true,
       "",
       {"failed: Ad unit identifier is empty"},
       false},
      {"rewarded", AdKind::RewardedVideo, true, "unit/2", {"loaded"}, true},
      {"rewarded, no fill", AdKind::RewardedVideo, false, "unit/2", {"failed: No fill"}, false},
      {"rewarded, empty unit",
       AdKind::RewardedVideo,
       true,
       "",
       {"failed: Ad unit identifier is empty"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings s;
    s.loadDelaySeconds = 0.5;
    s.interstitialFills = s.rewardedFills = c.fills;
    SimulatedAdNetwork network(s);
    Heard heard;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardBasedVideoAd> video = network.RewardBasedVideo();
    // Captures by reference, so it sees the interstitial assigned further down. On rewarded rows
    // that pointer stays null and the question goes to the video.
    auto loaded = [&] { return interstitial ? interstitial->IsLoaded() : video->IsLoaded(); };
    if (c.kind == AdKind::Interstitial) {
      interstitial = network.CreateInterstitial(c.adUnit);
      heard.Listen(*interstitial);
      interstitial->LoadAd({});
    } else {
      heard.Listen(*video);
      video->LoadAd({}, c.adUnit);
    }
    // The request is on record as soon as LoadAd returns, before any time is delivered, and an
    // empty ad unit is recorded too.
    EXPECT_EQ(network.Loads(), (std::vector<SimulatedAdLoad>{{c.kind, c.adUnit}}));

    // Time adds up across deliveries: 0.49 seconds is short of the 0.5 delay, and a further 0.01
    // reaches it, so the outcome is due exactly at the delay and not one delivery later.
    network.DeliverEvents(0.49);
    EXPECT_TRUE(heard.events.empty()) << "before the delay";
    EXPECT_FALSE(loaded());
    network.DeliverEvents(0.01);
    EXPECT_EQ(heard.events, c.heard);
    EXPECT_EQ(loaded(), c.loaded);
  }
}

// Only a viewer who watches to the end earns the reward. Skipping and leaving the application both
// end in "closed" without "rewarded", and leaving raises "left" before that.
TEST(AdsSimulatedNetwork, AViewerActsOutTheRewardedVideo) {
  struct Case {
    const char* name;
    AdViewer viewer;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"watch", AdViewer::WatchToEnd, {"opening", "started", "rewarded", "closed"}},
      {"skip", AdViewer::Skip, {"opening", "started", "closed"}},
      {"leave", AdViewer::LeaveApplication, {"opening", "started", "left", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings s;
    s.loadDelaySeconds = 0;
    s.viewer = c.viewer;
    SimulatedAdNetwork network(s);
    auto video = network.RewardBasedVideo();
    video->LoadAd({}, "unit/2");
    network.DeliverEvents(0);
    Heard heard;
    // Subscribed after the load has been delivered, so the expected lists begin with "opening".
    heard.Listen(*video);
    video->Show();
    // Show uses up the loaded video immediately, before any further delivery, so another showing
    // needs another LoadAd.
    EXPECT_FALSE(video->IsLoaded()) << "a shown video is used up";
    // Ten seconds in half-second steps, enough for the default video length and the viewer's
    // reaction to run out. Small steps also show that the events keep their order when spread over
    // many deliveries.
    for (int i = 0; i < 20; ++i) network.DeliverEvents(0.5);
    EXPECT_EQ(heard.events, c.heard);
    EXPECT_FALSE(network.View().fullScreenShown);
  }
}

// With the Player viewer nothing closes by itself, even after 60 seconds. Which button works
// depends on the state: an interstitial has close, a playing video has skip, and a video that has
// ended has close. A press on the wrong button changes nothing.
TEST(AdsSimulatedNetwork, APersonAtTheWindowPressesTheButtons) {
  struct Step {
    double seconds;     // delivered before the press
    // A final {0, ""} step adds a delivery after the last press, so whatever that press sets off
    // has been raised before the events are compared.
    const char* press;  // "close", "skip" or ""
  };
  struct Case {
    const char* name;
    AdKind kind;
    std::vector<Step> steps;
    std::vector<std::string> heard;
    bool stillShown;
  };
  const Case cases[] = {
      {"interstitial waits for its close button", AdKind::Interstitial, {{60, ""}}, {}, true},
      {"interstitial closed", AdKind::Interstitial, {{1, "close"}, {0, ""}}, {"closed"}, false},
      {"interstitial has no skip button", AdKind::Interstitial, {{1, "skip"}, {0, ""}}, {}, true},
      {"video skipped",
       AdKind::RewardedVideo,
       {{1, "skip"}, {0, ""}},
       {"opening", "started", "closed"},
       false},
      {"video has no close button while it plays",
       AdKind::RewardedVideo,
       {{1, "close"}, {0, ""}},
       {"opening", "started"},
       true},
      {"video ended waits for its close button",
       AdKind::RewardedVideo,
       {{60, ""}},
       {"opening", "started", "rewarded"},
       true},
      {"video closed after its end",
       AdKind::RewardedVideo,
       {{5, "close"}, {0, ""}},
       {"opening", "started", "rewarded", "closed"},
       false},
      {"no skip after the end",
       AdKind::RewardedVideo,
       {{5, "skip"}, {0, ""}},
       {"opening", "started", "rewarded"},
       true},
      {"a second press closes nothing more",
       AdKind::RewardedVideo,
       {{1, "skip"}, {0, "skip"}, {0, ""}},
       {"opening", "started", "closed"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings s;
    s.loadDelaySeconds = 0;
    // Fixes the meaning of the step times: a press after 1 second falls while the video plays, and
    // one after 5 falls exactly at its end. In "no skip after the end" the reward is therefore
    // already given and the skip leaves the video on the screen.
    s.videoSeconds = 5;
    s.viewer = AdViewer::Player;
    SimulatedAdNetwork network(s);
    auto interstitial = network.CreateInterstitial("unit/1");
    auto video = network.RewardBasedVideo();
    // Both adverts are loaded on each row, but just one is listened to and shown, so the other
    // cannot add to the events.
    interstitial->LoadAd({});
    video->LoadAd({}, "unit/2");
    network.DeliverEvents(0);
    Heard heard;
    if (c.kind == AdKind::Interstitial) {
      heard.Listen(*interstitial);
      interstitial->Show();
    } else {
      heard.Listen(*video);
      video->Show();
    }
    for (const Step& step : c.steps) {
      network.DeliverEvents(step.seconds);
      // Wrapped in std::string because == on two const char pointers would compare addresses, not
      // text.
      if (std::string(step.press) == "close") network.PressClose();
      if (std::string(step.press) == "skip") network.PressSkip();
    }
    EXPECT_EQ(heard.events, c.heard);
    EXPECT_EQ(network.View().fullScreenShown, c.stillShown);
  }
}

// The countdown falls with delivered time: 5 seconds less 2 leaves 3, and 3 more bring it to 0.
// Reaching 0 does not take the video down; that happens when the viewer closes it.
TEST(AdsSimulatedNetwork, ShowsTheVideoCountdownAndWhereTheViewerIs) {
  SimulatedAdSettings s;
  s.loadDelaySeconds = 0;
  s.videoSeconds = 5;
  s.viewer = AdViewer::WatchToEnd;
  SimulatedAdNetwork network(s);
  auto video = network.RewardBasedVideo();
  video->LoadAd({}, "unit/2");
  network.DeliverEvents(0);
  video->Show();
  network.DeliverEvents(2);
  SimulatedAdView view = network.View();
  EXPECT_TRUE(view.fullScreenShown);
  EXPECT_EQ(view.fullScreenKind, AdKind::RewardedVideo);
  EXPECT_EQ(view.fullScreenAdUnitId, "unit/2");
  EXPECT_DOUBLE_EQ(view.videoSecondsLeft, 3);
  network.DeliverEvents(3);
  view = network.View();
  EXPECT_TRUE(view.fullScreenShown) << "the close button waits for the viewer";
  EXPECT_DOUBLE_EQ(view.videoSecondsLeft, 0);

  // Settings() gives access to the live settings, so the viewer can be changed on a running
  // network. The local s is a separate copy and keeps its old viewer, but its timing values still
  // match.
  network.Settings().viewer = AdViewer::LeaveApplication;
  // Lets the ended video be closed first, since the second Show needs a free screen.
  network.DeliverEvents(5);
  video->LoadAd({}, "unit/2");
  network.DeliverEvents(0);
  video->Show();
  network.DeliverEvents(s.viewerActsAfterSeconds);
  EXPECT_TRUE(network.View().viewerAway);
}

// A refused Show costs nothing: the video stays loaded and the same load can be shown once the
// interstitial has gone. Contrast a successful Show, which uses the load up.
TEST(AdsSimulatedNetwork, OneFullScreenAdvertAtATime) {
  SimulatedAdSettings s;
  s.loadDelaySeconds = 0;
  SimulatedAdNetwork network(s);
  auto interstitial = network.CreateInterstitial("unit/1");
  auto video = network.RewardBasedVideo();
  interstitial->LoadAd({});
  video->LoadAd({}, "unit/2");
  network.DeliverEvents(0);
  interstitial->Show();
  video->Show();
  EXPECT_TRUE(video->IsLoaded()) << "refused while the interstitial is on the screen";
  EXPECT_EQ(network.View().fullScreenKind, AdKind::Interstitial);
  // With the default viewer the interstitial closes by itself after this time, with no button
  // pressed.
  network.DeliverEvents(s.interstitialSeconds);
  EXPECT_FALSE(network.View().fullScreenShown);
  video->Show();
  EXPECT_EQ(network.View().fullScreenKind, AdKind::RewardedVideo);
}

// Adverts belong to whoever holds the pointer; the network must not keep a dropped one alive, draw
// it or raise its events.
TEST(AdsSimulatedNetwork, ADroppedAdvertRaisesNothingAndLeavesTheScreen) {
  SimulatedAdSettings s;
  s.loadDelaySeconds = 0;
  SimulatedAdNetwork network(s);
  Heard heard;
  auto interstitial = network.CreateInterstitial("unit/1");
  heard.Listen(*interstitial);
  interstitial->LoadAd({});
  network.DeliverEvents(0);
  interstitial->Show();
  auto banner = network.CreateBannerView("unit/3", AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd({});
  banner->Show();
  network.DeliverEvents(0);
  // Proves the banner really was on the screen, so its absence at the end is due to the drop and
  // not to a load that never finished.
  ASSERT_TRUE(network.View().bannerShown);

  interstitial.reset();
  banner.reset();
  // Long enough for the interstitial to have closed by itself had it been kept, which would have
  // added "closed" to the events.
  network.DeliverEvents(s.interstitialSeconds);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded"}));
  EXPECT_FALSE(network.View().fullScreenShown);
  EXPECT_FALSE(network.View().bannerShown);
}

// With no delay a reload is due at once, yet it must wait its turn. The first LoadAd fails in
// frame 1, the handler loads again, that load fails in frame 2, and so on, giving one failure per
// delivery.
TEST(AdsSimulatedNetwork, WhatAHandlerAsksForWaitsForTheNextDelivery) {
  SimulatedAdSettings s;
  s.loadDelaySeconds = 0;
  s.interstitialFills = false;
  SimulatedAdNetwork network(s);
  // Starts at 0 so that a failure raised inside the first LoadAd, before any delivery, would be
  // recorded as 0 and fail the comparison.
  int frame = 0;
  std::vector<int> failedAt;
  auto interstitial = network.CreateInterstitial("unit/1");
  // Retrying at once from the handler must not loop inside one delivery.
  interstitial->OnAdFailedToLoad.Subscribe([&](AdObject&, const AdFailedToLoadEventArgs&) {
    failedAt.push_back(frame);
    interstitial->LoadAd({});
  });
  interstitial->LoadAd({});
  for (frame = 1; frame <= 3; ++frame) network.DeliverEvents(1.0 / 60);
  EXPECT_EQ(failedAt, (std::vector<int>{1, 2, 3}));
}

// Handlers run in the order they subscribed, and a removal takes effect within the event being
// raised: the first handler removes the second, which is then not called although it was
// subscribed when the event began.
TEST(AdsSimulatedNetwork, AHandlerMayUnsubscribeAnotherDuringTheEvent) {
  SimulatedAdSettings s;
  s.loadDelaySeconds = 0;
  SimulatedAdNetwork network(s);
  auto interstitial = network.CreateInterstitial("unit/1");
  std::vector<std::string> heard;
  // Declared before either handler because the first captures it by reference. Its real value
  // arrives with the second Subscribe, which must come before the delivery that raises the event.
  AdEvent<AdEventArgs>::Token second = 0;
  interstitial->OnAdLoaded.Subscribe([&](AdObject&, const AdEventArgs&) {
    heard.push_back("first");
    interstitial->OnAdLoaded.Unsubscribe(second);
  });
  second = interstitial->OnAdLoaded.Subscribe(
      [&](AdObject&, const AdEventArgs&) { heard.push_back("second"); });
  interstitial->LoadAd({});
  network.DeliverEvents(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace ct
