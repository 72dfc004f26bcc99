// The live reload's error panel: a broken save shows on screen, a click on the panel hides it,
// and it keeps clear of the HUD strip, the touch controls and the banner on every screen shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/assets/FileSceneCatalog.h"
#include "engine/devtools/DevTools.h"
#include "engine/core/Log.h"
#include "engine/devtools/LiveReload.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "support/AssetTestFiles.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"

namespace ct::test {
namespace {

const AssetFiles kGame = {
    {"scenes/build.json", R"({"scenes": ["Level"]})"},
    {"scenes/Level.json", R"({"objects": [{"name": "Crate"}]})"},
};

std::vector<UiOverlayElement> PanelOf(const std::vector<UiOverlayElement>& laidOut) {
  std::vector<UiOverlayElement> panel;
  std::copy_if(laidOut.begin(), laidOut.end(), std::back_inserter(panel),
               [](const UiOverlayElement& e) { return e.name == kReloadErrorPanel; });
  return panel;
}

/// The panel's lines of text `pixels` high (its title's, or its messages'), joined with spaces.
std::string Text(const std::vector<UiOverlayElement>& panel, float pixels) {
  std::string out;
  for (const UiOverlayElement& e : panel) {
    if (!e.text.empty() && e.textPixels == pixels) out += (out.empty() ? "" : " ") + e.text;
  }
  return out;
}

float TitlePixels(const std::vector<UiOverlayElement>& panel) { return panel.at(1).textPixels; }
float LinePixels(const std::vector<UiOverlayElement>& panel) { return panel.back().textPixels; }

TEST(ReloadErrorPanel, ABrokenSaveShowsOnScreenUntilClickedAway) {
  AssetFolder folder{kGame};
  Engine engine;
  auto catalog = FileSceneCatalog::Open(folder.Assets());
  ASSERT_TRUE(catalog.Ok()) << catalog.Message();
  engine.SetCatalog(std::move(catalog.Value()));
  engine.AddSystem(std::make_unique<RenderSystem>(engine, RenderSettings{}));
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(
      engine, UiSettings{.fontPath = GameFontPath()}));
  ASSERT_TRUE(engine.LoadSceneNow("Level").Ok());
  ASSERT_TRUE(InstallDevTools(engine, {.watchAssets = true, .assetRoot = folder.Assets()}).Ok());
  RunFrames(engine, 2);
  EXPECT_TRUE(PanelOf(ui.OverlayLaidOut()).empty());

  folder.Write("scenes/Level.json", R"({"objects": [{"name": "Crate", "layer": "high"}]})");
  {
    LogCapture log;
    RunFrames(engine, 2);
  }
  std::vector<UiOverlayElement> panel = PanelOf(ui.OverlayLaidOut());
  ASSERT_GE(panel.size(), 3u);
  EXPECT_EQ(Text(panel, TitlePixels(panel)), kReloadErrorTitle);
  const std::string body = Text(panel, LinePixels(panel));
  EXPECT_NE(body.find("Kept the running scene \"Level\": scenes/Level.json: Crate"), std::string::npos) << body;
  EXPECT_NE(engine.CurrentScene().FindObject("Crate"), nullptr);

  // A press and release on the panel hide it; the game's input never sees them.
  const Vec2 at = panel[0].rect.Centre();
  EXPECT_TRUE(ui.HandleEvent(PointerEvent{.id = 0, .phase = PointerPhase::Down, .position = at}));
  EXPECT_TRUE(ui.HandleEvent(PointerEvent{.id = 0, .phase = PointerPhase::Up, .position = at}));
  RunFrames(engine, 2);
  EXPECT_TRUE(PanelOf(ui.OverlayLaidOut()).empty());
  EXPECT_TRUE(LiveReload::Of(engine)->Errors().empty());
}

TEST(ReloadErrorPanel, KeepsClearOfTheHudOnEveryScreen) {
  const std::string longMessage =
      "Kept the running scene \"3D Demo Scene\": scenes/3D Demo Scene.json: Level/Platforms/Lift: "
      "MoveToPoints.movementType: expected one of PlayOnce, Loop, PingPong, got \"Bounce\" "
      "averyveryverylongwordwithoutanyspacesthatmustbebrokenanywheretofitthelineofthepanel";
  struct Case {
    const char* name;
    Vec2 screen;
    std::size_t errors;
  };
  const Case cases[] = {
      {"laptop, one error", {1280, 720}, 1},
      {"reference screen, one error", {1920, 1080}, 1},
      {"wide phone, one error", {2340, 1080}, 1},
      {"phone held upright, one error", {1080, 2340}, 1},
      {"small window, more errors than fit", {1280, 720}, 30},
      {"wide phone, more errors than fit", {2340, 1080}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> errors(c.errors, longMessage);
    const std::vector<UiOverlayElement> panel = ReloadErrorPanel(errors, c.screen, [] {});
    ASSERT_GE(panel.size(), 3u);
    // The HUD layout at 1080 pixels, scaled by the screen's shorter side.
    const float scale = std::min(c.screen.x, c.screen.y) / 1080;
    const ScreenRect box = panel[0].rect;
    EXPECT_GE(box.min.y, 140 * scale) << "below the top strip and the pause button";
    EXPECT_LE(box.Max().y, c.screen.y - 420 * scale) << "above the touch controls and the banner";
    EXPECT_NEAR(box.Centre().x, c.screen.x / 2, 1);
    for (const UiOverlayElement& e : panel) {
      EXPECT_GE(e.rect.min.y, box.min.y) << e.text;
      EXPECT_LE(e.rect.Max().y, box.Max().y) << e.text;
      // The text is wide enough for the panel when it averages half its height a character.
      EXPECT_LE(float(e.text.size()) * e.textPixels * 0.5f, box.size.x) << e.text;
    }
    // Only the words' breaks may differ from the title as written.
    EXPECT_EQ(Text(panel, TitlePixels(panel)), kReloadErrorTitle);
    const std::string body = Text(panel, LinePixels(panel));
    if (c.errors == 1) {
      // Nothing of the message is lost in the wrapping: every word is there, in order.
      std::istringstream words(longMessage);
      std::string word;
      std::size_t from = 0;
      std::string squeezed = body;
      std::erase(squeezed, ' ');
      while (words >> word) {
        const std::size_t at = squeezed.find(word, from);
        ASSERT_NE(at, std::string::npos) << word;
        from = at + word.size();
      }
    } else {
      EXPECT_TRUE(panel.back().text.starts_with("... more in the log.")) << panel.back().text;
    }
    EXPECT_TRUE(panel.back().text.ends_with("click here to hide this.")) << panel.back().text;
  }
  EXPECT_TRUE(ReloadErrorPanel({}, {1920, 1080}, [] {}).empty());
}

}  // namespace
}  // namespace ct::test
