// The simulated network's drawn adverts, headless: its buttons press the network's buttons only
// while they are offered, the banner sits along the lower edge, and presses on an advert never
// reach the game's own UI under it.

#include "launch/SimulatedAdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"

namespace ct::test {
namespace {

constexpr double kVideoSeconds = 1.0;

/// An engine with a no-GPU UI drawing the adverts of a simulated network with a person at the
/// window; the network gets the frames' time as the game's advert hook gives it.
class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto network = std::make_unique<SimulatedAdNetwork>(SimulatedAdSettings{
        .loadDelaySeconds = 0, .viewer = AdViewer::Player, .videoSeconds = kVideoSeconds});
    network_ = network.get();
    engine_.AddSystem(std::make_unique<AdsSystem>(engine_, std::move(network)));
    render_ = &engine_.AddSystem(std::make_unique<RenderSystem>(engine_, RenderSettings{}));
    ui_ = &engine_.AddSystem(std::make_unique<UiSystem>(
        engine_, UiSettings{.fontPath = GameFontPath()}));
    ShowSimulatedAdverts(*ui_, engine_);
  }

  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Frame(kFrame);
  }
  /// Presses at `down` and releases at `up` with the mouse or a finger, then runs the frames
  /// that deliver what followed. Returns whether the UI kept both events from the game's input.
  bool Click(Vec2 down, Vec2 up, bool touch = false) {
    const int id = touch ? 1 : 0;
    bool kept = ui_->HandleEvent(PointerEvent{.id = id, .phase = PointerPhase::Down, .position = down, .touch = touch});
    kept = ui_->HandleEvent(PointerEvent{.id = id, .phase = PointerPhase::Up, .position = up, .touch = touch}) && kept;
    Frames(2);
    return kept;
  }
  /// The element named `name` of the overlay laid out at the last frame.
  std::optional<UiOverlayElement> Laid(std::string_view name) const {
    for (const UiOverlayElement& e : ui_->OverlayLaidOut()) {
      if (e.name == name) return e;
    }
    return std::nullopt;
  }

  Engine engine_;
  SimulatedAdNetwork* network_ = nullptr;  // owned by the advert system of engine_
  RenderSystem* render_ = nullptr;         // owned by engine_
  UiSystem* ui_ = nullptr;                 // owned by engine_
};

/// Where a button of the full-screen advert is drawn when it is offered, on a screen of `screen`.
Vec2 ButtonCentre(std::string_view name, Vec2 screen) {
  const SimulatedAdView offering{.fullScreenShown = true,
                                 .fullScreenKind = AdKind::RewardedVideo,
                                 .canClose = name == kAdCloseButton,
                                 .canSkip = name == kAdSkipButton};
  for (const UiOverlayElement& e : SimulatedAdOverlay(offering, screen, {}, {})) {
    if (e.name == name) return e.rect.Centre();
  }
  ADD_FAILURE() << "no " << name << " button";
  return {};
}

TEST_F(AdOverlayTest, ButtonsPressTheNetworksButtonsOnlyWhileOffered) {
  enum class Show { Interstitial, PlayingVideo, EndedVideo };
  struct Case {
    const char* name;
    Show show;
    std::string_view pressOn, releaseOn;
    bool touch;
    std::vector<std::string> heard;  // after the show began
  };
  const Case cases[] = {
      {"interstitial: close", Show::Interstitial, kAdCloseButton, kAdCloseButton, false, {"closed"}},
      {"interstitial: close by touch", Show::Interstitial, kAdCloseButton, kAdCloseButton, true, {"closed"}},
      {"interstitial: where skip would be", Show::Interstitial, kAdSkipButton, kAdSkipButton, false, {}},
      {"playing video: skip", Show::PlayingVideo, kAdSkipButton, kAdSkipButton, false, {"closed"}},
      {"playing video: skip by touch", Show::PlayingVideo, kAdSkipButton, kAdSkipButton, true, {"closed"}},
      {"playing video: where close will be", Show::PlayingVideo, kAdCloseButton, kAdCloseButton, false, {}},
      {"playing video: skip pressed, released off it", Show::PlayingVideo, kAdSkipButton, kAdCloseButton, true, {}},
      {"ended video: close", Show::EndedVideo, kAdCloseButton, kAdCloseButton, true, {"closed"}},
      {"ended video: where skip was", Show::EndedVideo, kAdSkipButton, kAdSkipButton, false, {}},
  };
  const Vec2 screen = ScreenSize(engine_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> heard;
    auto hear = [&heard](std::string what) {
      return [&heard, what](AdObject&, const auto&) { heard.push_back(what); };
    };
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardBasedVideoAd> video;
    // The video is the network's one for every case: its handlers go at the end of each.
    AdEvent<Reward>::Token rewardedToken = 0;
    AdEvent<AdEventArgs>::Token closedToken = 0;
    if (c.show == Show::Interstitial) {
      interstitial = network_->CreateInterstitial("unit/1");
      interstitial->OnAdClosed.Subscribe(hear("closed"));
      interstitial->LoadAd({});
      Frames(1);
      interstitial->Show();
    } else {
      video = network_->RewardBasedVideo();
      video->LoadAd({}, "unit/2");
      Frames(1);
      video->Show();
      Frames(c.show == Show::EndedVideo ? int(kVideoSeconds / kFrame) + 5 : 2);
      // Subscribed now, so that only what the press does is heard.
      rewardedToken = video->OnAdRewarded.Subscribe(hear("rewarded"));
      closedToken = video->OnAdClosed.Subscribe(hear("closed"));
    }
    Frames(1);
    ASSERT_TRUE(network_->View().fullScreenShown);
    EXPECT_TRUE(Click(ButtonCentre(c.pressOn, screen), ButtonCentre(c.releaseOn, screen), c.touch));
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(network_->View().fullScreenShown, c.heard.empty());
    // Whatever is still showing is closed the way a person would, ready for the next case.
    if (network_->View().canSkip) network_->PressSkip();
    Frames(int(kVideoSeconds / kFrame) + 5);
    if (network_->View().canClose) network_->PressClose();
    Frames(2);
    if (video) {
      video->OnAdRewarded.Unsubscribe(rewardedToken);
      video->OnAdClosed.Unsubscribe(closedToken);
    }
    ASSERT_FALSE(network_->View().fullScreenShown);
  }
}

TEST_F(AdOverlayTest, BannerIsAStripAlongTheLowerEdge) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"landscape 1280x720", 1280, 720},
      {"portrait 600x1000", 600, 1000},
  };
  constexpr float kMinHeight = 40, kMaxFraction = 0.15f;
  auto banner = network_->CreateBannerView("unit/3", AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd({});
  banner->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render_->SetScreenSize(c.width, c.height);
    const Vec2 screen{float(c.width), float(c.height)};
    banner->Show();
    Frames(2);
    auto strip = Laid(kAdBanner);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->rect.min.x, 0);
    EXPECT_EQ(strip->rect.size.x, screen.x);
    EXPECT_EQ(strip->rect.Max().y, screen.y);
    EXPECT_GE(strip->rect.size.y, kMinHeight);
    EXPECT_LE(strip->rect.size.y, screen.y * kMaxFraction);
    EXPECT_EQ(strip->text, "Test advert");
    EXPECT_TRUE(ui_->Covers({screen.x * 0.5f, screen.y - 1}));
    EXPECT_FALSE(ui_->Covers({screen.x * 0.5f, screen.y * 0.5f})) << "the banner covers the game above it";
    banner->Hide();
    Frames(1);
    EXPECT_FALSE(Laid(kAdBanner)) << "a hidden banner is still drawn";
  }
}

/// Notes a click of the game's button.
class ClickTarget : public Component {
 public:
  static void Describe(ComponentTypeBuilder<ClickTarget>& t) {
    t.Name("ClickTarget");
    t.Operation("Press", &ClickTarget::Press);
  }
  bool pressed = false;
  void Press() { pressed = true; }
};

TEST_F(AdOverlayTest, PressesOnAnAdvertNeverReachTheGameUnderIt) {
  enum class Advert { None, Banner, Interstitial };
  struct Case {
    const char* name;
    Advert advert;
    bool onClose;  // clicked on the close button, else at the middle of the lower edge
    bool gameClicked;
    bool closed;
  };
  const Case cases[] = {
      {"no advert: the game's button is clicked", Advert::None, false, true, false},
      {"banner over the game's button", Advert::Banner, false, false, false},
      {"interstitial's close button over the game's button", Advert::Interstitial, true, false, true},
      {"interstitial's picture over the game's button", Advert::Interstitial, false, false, false},
  };
  const Vec2 screen = ScreenSize(engine_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ReplaceScene(std::make_unique<Scene>(engine_, "Menu"));
    ClickTarget& target = engine_.CurrentScene().CreateObject("Target").AddComponent<ClickTarget>();
    SceneObject& canvas = engine_.CurrentScene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& cover = engine_.CurrentScene().CreateObject("Everywhere", &canvas);
    cover.AddComponent<UiRect>().size = screen;
    cover.AddComponent<UiPanel>();
    UiButton& button = cover.AddComponent<UiButton>();
    button.target = Handle<SceneObject>(&target.Object());
    button.component = "ClickTarget";
    button.operation = "Press";

    std::shared_ptr<BannerView> banner;
    std::shared_ptr<InterstitialAd> interstitial;
    bool closed = false;
    if (c.advert == Advert::Banner) {
      banner = network_->CreateBannerView("unit/3", AdSize::Banner, AdPosition::Bottom);
      banner->LoadAd({});
      banner->Show();
    } else if (c.advert == Advert::Interstitial) {
      interstitial = network_->CreateInterstitial("unit/1");
      interstitial->OnAdClosed.Subscribe([&closed](AdObject&, const AdEventArgs&) { closed = true; });
      interstitial->LoadAd({});
      Frames(1);
      interstitial->Show();
    }
    Frames(2);
    const Vec2 at = c.onClose ? ButtonCentre(kAdCloseButton, screen) : Vec2{screen.x * 0.5f, screen.y - 2};
    Click(at, at);
    EXPECT_EQ(target.pressed, c.gameClicked);
    EXPECT_EQ(closed, c.closed);
    if (network_->View().canClose) network_->PressClose();
    Frames(2);
  }
}

}  // namespace
}  // namespace ct::test
