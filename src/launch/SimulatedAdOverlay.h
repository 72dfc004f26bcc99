#pragma once
// The simulated advert network's placeholder adverts, drawn as the UI's overlay: a banner strip
// along the lower edge, a full-screen interstitial with its close button, and a rewarded video
// with its countdown, its skip button and, once it has ended, its close button. Each says
// plainly that it is a test advert.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/UiSystem.h"

namespace ct {

class Engine;
class TouchControls;

/// Names of the overlay's buttons, as UiOverlayElement::name.
inline constexpr std::string_view kAdCloseButton = "advert close";
inline constexpr std::string_view kAdSkipButton = "advert skip";
/// Name of the banner strip.
inline constexpr std::string_view kAdBanner = "advert banner";

/// The placeholder adverts `view` puts on a screen of `screen` pixels, back to front. The close
/// button is there only while the view offers closing, the skip button only while it offers
/// skipping; clicked, they call `pressClose` and `pressSkip`.
std::vector<UiOverlayElement> SimulatedAdOverlay(const SimulatedAdView& view, Vec2 screen,
                                                 std::function<void()> pressClose,
                                                 std::function<void()> pressSkip);

/// Height in pixels of the banner strip along the lower edge of a screen of `screen` pixels.
float BannerHeight(Vec2 screen);

/// Keeps the game's UI and the touch controls clear of the simulated banner: while `engine`'s
/// simulated network shows one on a screen of `screen` pixels, `ui` lays its canvases out and
/// `touch` places its controls in the space above it; otherwise both use the whole screen.
/// Called before every frame.
void KeepClearOfBanner(const Engine& engine, UiSystem& ui, TouchControls& touch, Vec2 screen);

/// Makes `ui` draw the adverts of `engine`'s advert network (its AdsSystem's) from the next
/// frame on, their buttons pressing that network's; without an advert system, or with a
/// network that is not simulated, nothing is drawn here. `engine` outlives `ui` (it owns it).
void ShowSimulatedAdverts(UiSystem& ui, const Engine& engine);

}  // namespace ct
