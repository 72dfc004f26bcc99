// The windowed run on SDL's offscreen driver: frames, the screenshot, and its failures.

#include "launch/WindowedRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Render.h"
#include "engine/render/RenderFixture.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

/// An engine whose one scene is a red box before a blue sky.
Result<std::unique_ptr<Engine>> FixtureEngine() {
  // The window is open by now.
  KeepGlDriverLoaded();
  auto engine = std::make_unique<Engine>();
  auto catalog = std::make_unique<CodeSceneCatalog>();
  catalog->Add("Fixture", [](Scene& s) -> Result<void> {
    SceneObject& camera = s.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform.SetPosition({0, 0, -5});
    camera.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    MeshRenderer& box = s.CreateObject("Box").AddComponent<MeshRenderer>();
    box.material.color = {1, 0, 0, 1};
    box.material.unlit = true;
    return Success();
  });
  engine->SetCatalog(std::move(catalog));
  return engine;
}

class WindowedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    shot_ = std::filesystem::temp_directory_path() / ("cubetown-shot-" + std::to_string(::getpid()) + ".png");
  }
  void TearDown() override { std::filesystem::remove(shot_); }
  std::filesystem::path shot_;
};

/// A window of `width` x `height` pixels that does not wait for the display. (Built in steps:
/// a nested designated initialiser leaves the optimiser doubting the title's initialisation.)
WindowSettings SmallWindow(int width, int height) {
  WindowSettings w;
  w.width = width;
  w.height = height;
  w.vsync = false;
  return w;
}

TEST_F(WindowedRunTest, ScreenshotAfterFrames) {
  WindowedRunOptions options{.window = SmallWindow(320, 180),
                             .assetRoot = std::string(CUBETOWN_SOURCE_DIR) + "/assets",
                             .frames = 3,
                             .screenshot = shot_,
                             .fixedFrameSeconds = kFrame};
  auto r = RunWindowed(options, FixtureEngine);
  ASSERT_TRUE(r.Ok()) << r.Message();
  auto image = LoadImageFile(shot_);
  ASSERT_TRUE(image.Ok()) << image.Message();
  EXPECT_EQ(image->width, 320);
  EXPECT_EQ(image->height, 180);
  EXPECT_EQ(image->At(160, 90), (Color{1, 0, 0, 1}));
  EXPECT_EQ(image->At(5, 5), (Color{0, 0, 1, 1}));
}

TEST_F(WindowedRunTest, RefusesWhatCannotRun) {
  struct Case {
    const char* name;
    WindowedRunOptions options;
    std::string message;
  };
  const Case cases[] = {
      {"screenshot without frames", {.window = SmallWindow(64, 64), .screenshot = "x.png"},
       "a screenshot needs a number of frames to run first"},
      {"scene not in the list", {.window = SmallWindow(64, 64), .scene = "Nowhere", .frames = 1},
       "no scene named Nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = RunWindowed(c.options, FixtureEngine);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Message(), c.message);
  }
}

}  // namespace
}  // namespace ct::test
