// What the debug overlay costs over the demo level at 1280×720 on the GLES 3 renderer (an SDL
// offscreen window, Mesa's software rasteriser here): the same frames with the overlay off and
// on, the colliders' pass and every component's shapes included.
//
// Counters: overlay_off_frame_ms, overlay_on_frame_ms (wall time of one frame, GPU finished)
// and overlay_lines (lines of the last frame).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/devtools/DevTools.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "launch/Game.h"

namespace ct {
namespace {

void DebugOverlayDemoLevel(benchmark::State& state) {
  const bool on = state.range(0) != 0;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto window = Window::Open({.width = 1280, .height = 720, .resizable = false, .vsync = false});
  if (!window) {
    state.SkipWithError(window.Message().c_str());
    return;
  }
  const std::string assets = std::string(CUBETOWN_SOURCE_DIR) + "/assets";
  auto game = CreateGame({.assetsDir = assets, .headless = true});
  if (!game) {
    state.SkipWithError(game.Message().c_str());
    return;
  }
  {
    std::unique_ptr<Engine> engine = std::move(game.Value());
    RenderSystem& render = engine->AddSystem(std::make_unique<RenderSystem>(
        *engine, RenderSettings{.assetRoot = assets, .width = 1280, .height = 720, .useGpu = true}));
    if (auto r = InstallDevTools(*engine, {.debugDraw = on}); !r || !engine->LoadSceneNow("3D Demo Scene")) {
      state.SkipWithError("the demo level does not load");
      return;
    }
    for (int i = 0; i < 3; ++i) {
      engine->Frame(1.0f / 60);
      render.Finish();
    }
    double totalMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      engine->Frame(1.0f / 60);
      render.Finish();
      totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      ++frames;
      (*window)->Present();
    }
    const double ms = totalMs / double(std::max<int64_t>(frames, 1));
    if (on) {
      state.counters["overlay_on_frame_ms[ms]"] = ms;
      state.counters["overlay_lines[]"] = render.Counters().debugLines;
    } else {
      state.counters["overlay_off_frame_ms[ms]"] = ms;
    }
  }
}

BENCHMARK(DebugOverlayDemoLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace ct
