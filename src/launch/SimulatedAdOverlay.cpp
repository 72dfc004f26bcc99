/*
 * Draws the simulated advert network's banner and full-screen adverts as UI overlay elements and
 * sends button presses back to it. ShowSimulatedAdverts installs a function that looks up the
 * network, takes its current view and has SimulatedAdOverlay lay that out for the given screen
 * size. KeepClearOfBanner moves the game's UI and touch controls up by the same BannerHeight the
 * banner is drawn with. Both look the network up through the engine and do nothing visible when it
 * is absent or of another type.
 */
#include "launch/SimulatedAdOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/scene/Engine.h"

namespace ct {

namespace {

const Color kBannerColour{0.16f, 0.18f, 0.24f, 1};
const Color kScreenColour{0.10f, 0.11f, 0.15f, 1};
const Color kButtonColour{0.93f, 0.93f, 0.93f, 1};
const Color kButtonText{0.08f, 0.08f, 0.10f, 1};
const Color kPlainText{1, 1, 1, 1};
const Color kQuietText{0.70f, 0.73f, 0.80f, 1};
// Alpha 0 lets the advert's background show behind the lines of text.
const Color kNoFill{0, 0, 0, 0};

/// The engine's advert network, when it has one and it is the simulated one.
SimulatedAdNetwork* SimulatedNetworkOf(const Engine& engine) {
  // The cast gives null for any other kind of network, which callers treat as having no simulated
  // adverts.
  AdsSystem* ads = AdsSystem::Of(engine);
  return ads ? dynamic_cast<SimulatedAdNetwork*>(&ads->Network()) : nullptr;
}

}  // namespace

float BannerHeight(Vec2 screen) {
  // Follows the shorter side, as the rest of the adverts do.
  const float unit = std::max(std::min(screen.x, screen.y), 1.0f) / 720.0f;
  // At 1280x720 the unit is 1 and the banner 90 pixels. A shorter side of 390 gives 48.75, rounded
  // to 49; the limits hold it at 40 on tiny screens and at 120 from a shorter side of 960.
  return std::round(std::clamp(90 * unit, 40.0f, 120.0f));
}

void KeepClearOfBanner(const Engine& engine, UiSystem& ui, TouchControls& touch, Vec2 screen) {
  const SimulatedAdNetwork* network = SimulatedNetworkOf(engine);
  // A hidden banner gives 0, which also takes back the inset set while one was showing.
  const float banner = network && network->View().bannerShown ? BannerHeight(screen) : 0;
  ui.SetBottomInset(banner);
  touch.SetBottomInset(banner);
}

std::vector<UiOverlayElement> SimulatedAdOverlay(const SimulatedAdView& view, Vec2 screen,
                                                 std::function<void()> pressClose,
                                                 std::function<void()> pressSkip) {
  std::vector<UiOverlayElement> out;
  // Sizes follow the shorter side, so a phone held either way gets buttons a thumb can hit.
  const float unit = std::max(std::min(screen.x, screen.y), 1.0f) / 720.0f;

  if (view.bannerShown) {
    const float height = BannerHeight(screen);
    out.push_back({.name = std::string(kAdBanner),
                   .rect = {{0, screen.y - height}, {screen.x, height}},
                   .color = kBannerColour,
                   .text = "Test advert",
                   .textPixels = height * 0.45f});
  }
  // Close and Skip belong to the full-screen advert, so a banner alone adds no buttons.
  if (!view.fullScreenShown) return out;

  const bool video = view.fullScreenKind == AdKind::RewardedVideo;
  const ScreenRect whole{{0, 0}, screen};
  out.push_back({.name = "advert", .rect = whole, .color = kScreenColour});
  // No larger than the UI font is baked, so the title stays sharp.
  const float title = 48 * unit;
  const Vec2 middle = screen * 0.5f;
  // y is the middle of the line: the box reaches one text height above and below it. At 1280x720
  // the title is 48 pixels high around y 312, in a box from 264 to 360.
  auto line = [&](std::string name, std::string text, float y, float pixels, Color colour) {
    out.push_back({.name = std::move(name),
                   .rect = {{0, y - pixels}, {screen.x, pixels * 2}},
                   .color = kNoFill,
                   .text = std::move(text),
                   .textPixels = pixels,
                   .textColor = colour});
  };
  line("advert title", "Test advert", middle.y - title, title, kPlainText);
  line("advert kind", video ? "Rewarded video - not a real advert" : "Interstitial - not a real advert",
       middle.y + title * 0.4f, title * 0.4f, kQuietText);
  if (video) {
    std::string status;
    // Being away is tested first, so it hides the countdown even while the video can still be
    // skipped.
    if (view.viewerAway) {
      status = "Viewer away from the game";
    } else if (view.canSkip) {
      // Rounded up, so 0.2 seconds left reads as 1 and the countdown does not show 0 early.
      status = fmt::format("Reward in {:.0f} s", std::ceil(view.videoSecondsLeft));
    } else {
      status = "Reward earned";
    }
    line("advert countdown", status, middle.y + title * 1.3f, title * 0.5f, kPlainText);
  }

  const float margin = std::round(24 * unit);
  const Vec2 button{std::round(180 * unit), std::round(72 * unit)};
  const float text = button.y * 0.5f;
  if (view.canClose) {
    // Close sits in the top right corner and Skip in the bottom right. At 1280x720 their left edge
    // is 1280 - 24 - 180 = 1076, with tops at 24 and 624.
    out.push_back({.name = std::string(kAdCloseButton),
                   .rect = {{screen.x - margin - button.x, margin}, button},
                   .color = kButtonColour,
                   .rounding = button.y * 0.2f,
                   .text = "Close",
                   .textPixels = text,
                   .textColor = kButtonText,
                   .onClick = pressClose});
  }
  if (view.canSkip) {
    out.push_back({.name = std::string(kAdSkipButton),
                   .rect = {{screen.x - margin - button.x, screen.y - margin - button.y}, button},
                   .color = kButtonColour,
                   .rounding = button.y * 0.2f,
                   .text = "Skip",
                   .textPixels = text,
                   .textColor = kButtonText,
                   .onClick = pressSkip});
  }
  return out;
}

void ShowSimulatedAdverts(UiSystem& ui, const Engine& engine) {
  // The stored function holds a reference to the engine, so the engine must outlive the overlay.
  ui.SetOverlay([&engine](Vec2 screen) -> std::vector<UiOverlayElement> {
    const SimulatedAdNetwork* network = SimulatedNetworkOf(engine);
    if (!network) return {};
    // The buttons find the network again when pressed, after the frame that drew them.
    auto press = [&engine](void (SimulatedAdNetwork::*button)()) {
      // The member pointer is copied into the handler, because the parameter is gone once press
      // returns.
      return [&engine, button] {
        if (SimulatedAdNetwork* n = SimulatedNetworkOf(engine)) (n->*button)();
      };
    };
    return SimulatedAdOverlay(network->View(), screen, press(&SimulatedAdNetwork::PressClose),
                              press(&SimulatedAdNetwork::PressSkip));
  });
}

}  // namespace ct
