#pragma once
// Render tests: a small window on SDL's offscreen driver (no display needed), an engine with a
// GPU render system, helpers to build scenes and read pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"

namespace ct::test {

/// Colour channels may differ by this much from the expected value (8-bit rounding, dithering).
inline constexpr float kColorTolerance = 2.5f / 255.0f;

#define EXPECT_COLOR_NEAR(actual, expected, tolerance)        \
  do {                                                        \
    const ::ct::Color a_ = (actual), e_ = (expected);         \
    EXPECT_NEAR(a_.r, e_.r, tolerance) << "red";              \
    EXPECT_NEAR(a_.g, e_.g, tolerance) << "green";            \
    EXPECT_NEAR(a_.b, e_.b, tolerance) << "blue";             \
  } while (0)

/// Keeps the GL driver's modules loaded to the end of the process, so the leak checker can
/// name (and pass over) what they hold. Call after a window has opened.
void KeepGlDriverLoaded();

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    // ctest sets the offscreen driver; a direct run of the test binary gets it here.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = Window::Open({.width = kWidth, .height = kHeight, .resizable = false, .vsync = false});
    ASSERT_TRUE(window.Ok()) << window.Message();
    window_ = std::move(window.Value());
    KeepGlDriverLoaded();
    assets_ = std::filesystem::temp_directory_path() /
              ("cubetown-render-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(assets_);
    engine_ = std::make_unique<Engine>();
    render_ = &engine_->AddSystem(std::make_unique<RenderSystem>(
        *engine_, RenderSettings{.assetRoot = assets_,
                                 .width = kWidth,
                                 .height = kHeight,
                                 .useGpu = true,
                                 .fontPath = GameFontPath()}));
    ASSERT_TRUE(render_->UsesGpu());
  }

  void TearDown() override {
    engine_.reset();
    window_.reset();
    std::filesystem::remove_all(assets_);
  }

  Scene& S() { return engine_->CurrentScene(); }

  /// A main camera at `position` looking along +z, with a sky of `sky`.
  Camera& AddCamera(Vec3 position, Color sky) {
    SceneObject& o = S().CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform.SetPosition(position);
    Camera& c = o.AddComponent<Camera>();
    c.backgroundColor = sky;
    return c;
  }

  /// A mesh object at `position` with `color`.
  MeshRenderer& AddMesh(std::string name, std::string mesh, Vec3 position, Color color, bool unlit = false) {
    SceneObject& o = S().CreateObject(std::move(name));
    o.transform.SetPosition(position);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material.color = color;
    r.material.unlit = unlit;
    return r;
  }

  /// Draws one frame and returns the picture.
  Image Draw() {
    engine_->Frame(kFrame);
    auto image = render_->ReadPixels();
    EXPECT_TRUE(image.Ok());
    // CUBETOWN_RENDER_DUMP=<folder> keeps every picture drawn, for looking at.
    if (const char* dump = std::getenv("CUBETOWN_RENDER_DUMP"); dump && image.Ok()) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      (void)WritePng(*image, std::filesystem::path(dump) / (name + "-" + std::to_string(++drawn_) + ".png"));
    }
    return image.Ok() ? std::move(image.Value()) : Image{};
  }

  std::unique_ptr<Window> window_;
  std::filesystem::path assets_;
  std::unique_ptr<Engine> engine_;
  RenderSystem* render_ = nullptr;  // owned by engine_
  int drawn_ = 0;
};

}  // namespace ct::test
