// The level's screen on phones and windows: the HUD along the top, the touch controls in the
// lower corners and the advert banner along the bottom never lie over one another; when the
// banner shows, the controls and the HUD move into the space it leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "launch/Game.h"
#include "launch/SimulatedAdOverlay.h"
#include "support/EngineFixture.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

// A rectangle on the screen with the name that failure messages give it.
struct Box {
  std::string what;
  ScreenRect rect;
};

// The comparisons are strict, so boxes that only share an edge don't overlap: one from x = 0 to 10
// and one from 10 to 20 lie side by side.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

// The square around a circle: centre (100, 100) and radius 30 give a corner at (70, 70) and a size
// of 60 by 60. Its corners reach beyond the circle, so the overlap test is a little stricter than
// the drawn shape.
ScreenRect Around(Vec2 centre, float radius) { return {centre - Vec2(radius), Vec2(2 * radius)}; }

/// What shows of the level's HUD: every active element that draws something.
std::vector<Box> HudBoxes(const Scene& scene) {
  std::vector<Box> boxes;
  scene.ForEachObject([&](SceneObject& o) {
    if (!o.ActiveInScene()) return;
    const UiRect* rect = o.GetComponent<UiRect>();
    const bool draws = o.GetComponent<UiPanel>() || o.GetComponent<UiText>() ||
                       o.GetComponent<UiImage>() || o.GetComponent<UiButton>();
    if (!rect || !draws || o.GetComponentInParent<Canvas>() == nullptr) return;
    // An element without area shows nothing, yet Overlap would report it if it lay inside another
    // box.
    if (rect->ScreenRectangle().size.x <= 0 || rect->ScreenRectangle().size.y <= 0) return;
    boxes.push_back({"HUD " + o.Path(), rect->ScreenRectangle()});
  });
  return boxes;
}

// The strip is a rectangle already; the round controls are taken as the squares around them.
std::vector<Box> TouchBoxes(const TouchControlsView& v) {
  return {{"stick", Around(v.stickCentre, v.stickRadius)},
          {"camera strip", {v.stripMin, v.stripSize}},
          {"jump button", Around(v.jumpCentre, v.buttonRadius)},
          {"grab button", Around(v.grabCentre, v.buttonRadius)}};
}

// Builds a fresh game for each screen size, with and without the banner, lets the layout settle
// and then compares the boxes of the three groups pairwise.
TEST(ScreenLayout, HudTouchControlsAndBannerNeverOverlap) {
  struct Case {
    const char* name;
    int width, height;
    bool banner;
  };
  const Case cases[] = {
      {"1280x720 with the banner", 1280, 720, true},    {"1280x720", 1280, 720, false},
      {"2340x1080 with the banner", 2340, 1080, true},  {"2340x1080", 2340, 1080, false},
      {"1080x2340 with the banner", 1080, 2340, true},  {"1080x2340", 1080, 2340, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto game = CreateGame({.assetsDir = GameAssetsDir(),
                            .headless = true,
                            .adsSwitch = c.banner ? "show=banner,delay=0" : "no-banner,delay=0"});
    ASSERT_TRUE(game.Ok()) << game.Message();
    Engine& engine = *game.Value();
    const Vec2 screen{float(c.width), float(c.height)};
    // The renderer's size has to equal the one given to the touch controls below, or the HUD and
    // the controls would be laid out for different screens.
    engine.AddSystem(std::make_unique<RenderSystem>(engine, RenderSettings{})).SetScreenSize(c.width, c.height);
    UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(
        engine, UiSettings{.assetRoot = GameAssetsDir(),
                           .fontPath = (GameAssetsDir() / "fonts/DejaVuSans-Bold.ttf").string()}));
    ShowSimulatedAdverts(ui, engine);
    TouchControls& touch = engine.GetInput().AddSource(std::make_unique<TouchControls>(screen));
    touch.SetVisible(true);
    ASSERT_TRUE(engine.LoadSceneNow("3D Demo Scene").Ok());
    // As the window's loop does before every frame.
    for (int i = 0; i < 30; ++i) {
      // The controls are moved first and their view is taken afterwards, so the UI gets them where
      // they stand in this frame.
      KeepClearOfBanner(engine, ui, touch, screen);
      ui.SetTouchControls(touch.View());
      engine.Frame(kFrame);
    }

    std::vector<Box> hud = HudBoxes(engine.CurrentScene());
    std::vector<Box> controls = TouchBoxes(touch.View());
    // With no HUD boxes the overlap checks would pass without comparing anything.
    ASSERT_FALSE(hud.empty());
    std::vector<Box> banner;
    for (const UiOverlayElement& e : ui.OverlayLaidOut()) {
      if (e.name == kAdBanner) banner.push_back({"banner", e.rect});
    }
    // Confirms that the advert switch took effect. An empty list would make the banner comparisons
    // pass unnoticed.
    ASSERT_EQ(banner.size(), c.banner ? 1u : 0u);

    const ScreenRect whole{{0, 0}, screen};
    auto inside = [&](const Box& b) {
      return b.rect.min.x >= 0 && b.rect.min.y >= 0 && b.rect.Max().x <= whole.size.x &&
             b.rect.Max().y <= whole.size.y;
    };
    // Only the boxes of the first list are checked against the screen's edges, so the HUD and the
    // controls are passed first. That check runs even when the second list is empty, as it is
    // without a banner.
    auto apart = [&](const std::vector<Box>& as, const std::vector<Box>& bs) {
      for (const Box& a : as) {
        EXPECT_TRUE(inside(a)) << a.what << " leaves the screen";
        for (const Box& b : bs) EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.what << " lies over " << b.what;
      }
    };
    apart(hud, controls);
    apart(hud, banner);
    apart(controls, banner);
    // The controls stand on the banner, not somewhere above it.
    if (c.banner) {
      const float controlsBottom = touch.View().jumpCentre.y + touch.View().buttonRadius;
      // The gap may be at most a tenth of the shorter side, so below 72 pixels at 1280x720. Y
      // grows downwards, so the banner's upper edge minus the button's lower edge is the space
      // between them.
      EXPECT_LT(banner[0].rect.min.y - controlsBottom, 0.1f * std::min(screen.x, screen.y));
    }
  }
}

}  // namespace
}  // namespace ct::test
