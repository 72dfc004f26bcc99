// What the debug overlay costs over the demo level at 1280×720 on the GLES 3 renderer (an SDL
// offscreen window, Mesa's software rasteriser here): the same frames without the level
// designers' tools, with them and the overlay off, and with it on (the colliders' pass and
// every component's shapes included). Off should cost what absent does.
//
// Counters: overlay_absent_frame_ms, overlay_off_frame_ms, overlay_on_frame_ms (wall time of
// one frame, GPU finished), the same as _cpu_ms (the game thread's own processor time, steadier
// on a shared machine: the rasteriser's threads are left out) and overlay_lines (lines of the
// last frame with it on).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>

#include "engine/devtools/DevTools.h"
#include "ThreadCpuTime.h"
#include "BenchWindow.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "launch/Game.h"

namespace ct {
namespace {

enum class Overlay { Absent, Off, On };

void DebugOverlayDemoLevel(benchmark::State& state) {
  const auto mode = Overlay(state.range(0));
  const bool on = mode == Overlay::On;
  auto window = OpenBenchWindow();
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
    const bool installed = mode == Overlay::Absent || InstallDevTools(*engine, {.debugDraw = on}).Ok();
    if (!installed || !engine->LoadSceneNow("3D Demo Scene")) {
      state.SkipWithError("the demo level does not load");
      return;
    }
    for (int i = 0; i < 3; ++i) {
      engine->Frame(1.0f / 60);
      render.Finish();
    }
    double totalMs = 0, cpuMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMs();
      engine->Frame(1.0f / 60);
      render.Finish();
      cpuMs += ThreadCpuMs() - cpuStart;
      totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      ++frames;
      (*window)->Present();
    }
    const double ms = totalMs / double(std::max<int64_t>(frames, 1));
    const double cpu = cpuMs / double(std::max<int64_t>(frames, 1));
    const char* name = mode == Overlay::Absent ? "absent" : mode == Overlay::Off ? "off" : "on";
    state.counters[fmt::format("overlay_{}_frame_ms[ms]", name)] = ms;
    state.counters[fmt::format("overlay_{}_cpu_ms[ms]", name)] = cpu;
    if (on) state.counters["overlay_lines[]"] = render.Counters().debugLines;
  }
}

BENCHMARK(DebugOverlayDemoLevel)
    ->Arg(int(Overlay::Absent))
    ->Arg(int(Overlay::Off))
    ->Arg(int(Overlay::On))
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace ct
