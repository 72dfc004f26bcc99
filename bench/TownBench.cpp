// The town's frame as a player sees it, at 1280×720 on the GLES 3 renderer (an SDL offscreen
// window, Mesa's software rasteriser here): level 5 (all fifty gems out), the tutorial done,
// the player put at four places of the route (the start on the meadow, the market square, in
// the canal, on the guild hall's roof) with the camera settled behind him, the HUD drawn over
// the town as in the windowed game.
//
// Counters: town_frame_ms (wall time of one frame, GPU finished, averaged over the four
// places), town_cpu_ms (the game thread's own processor time), town_draw_calls (the most GL
// draw calls of a frame at any of the places, every pass and the HUD's) and town_ui_draw_calls
// (the HUD's share of them). Compare town_frame_ms with
// render_frame_ms of the 1,000-object town. CUBETOWN_BENCH_SCREENSHOT=<file.png> also writes
// the last picture at each place, as <file>-1.png to <file>-4.png.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "engine/physics/RigidBody.h"
#include "ThreadCpuTime.h"
#include "BenchWindow.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "front_end/MainMenu.h"
#include "launch/Game.h"
#include "level_flow/StoredProgress.h"

namespace ct {
namespace {

void TownFrame(benchmark::State& state) {
  auto window = OpenBenchWindow();
  if (!window) {
    state.SkipWithError(window.Message().c_str());
    return;
  }
  const std::string assets = std::string(CUBETOWN_SOURCE_DIR) + "/assets";
  const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "cubetown-town-bench.json";
  std::filesystem::remove(prefs);
  auto game = CreateGame({.assetsDir = assets, .headless = true, .prefsFile = prefs});
  if (!game) {
    state.SkipWithError(game.Message().c_str());
    return;
  }
  std::unique_ptr<Engine> engine = std::move(game.Value());
  StoredProgress::Of(*engine)->CompleteTutorial();
  MainMenu::currentLvl = 5;
  RenderSystem& render = engine->AddSystem(std::make_unique<RenderSystem>(
      *engine, RenderSettings{.assetRoot = assets, .width = 1280, .height = 720, .useGpu = true}));
  UiSystem& ui =
      engine->AddSystem(std::make_unique<UiSystem>(*engine, UiSettings{.assetRoot = assets, .useGpu = true}));
  if (!engine->LoadSceneNow("3D Demo Scene")) {
    state.SkipWithError("the town does not load");
    return;
  }
  SceneObject* player = engine->CurrentScene().FindWithTag("Player");
  const Vec3 places[] = {{0, 1.05f, 20}, {0, 1.05f, 0}, {-14, -0.6f, -17}, {-10, 7.15f, -38}};
  double totalMs = 0, cpuMs = 0;
  int64_t frames = 0;
  int drawCalls = 0, uiCalls = 0;
  for (auto _ : state) {
    for (std::size_t place = 0; place < std::size(places); ++place) {
      const Vec3& at = places[place];
      state.PauseTiming();
      // The camera settles behind the player in a second and a half.
      for (int i = 0; i < 90; ++i) {
        player->transform.SetPosition(at);
        player->GetComponent<RigidBody>()->SetVelocity(Vec3(0));
        engine->Frame(1.0f / 60);
      }
      render.Finish();
      state.ResumeTiming();
      for (int i = 0; i < 30; ++i) {
        auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        engine->Frame(1.0f / 60);
        render.Finish();
        cpuMs += ThreadCpuMs() - cpuStart;
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++frames;
        drawCalls = std::max(drawCalls, render.Counters().drawCalls + ui.DrawCalls());
        uiCalls = std::max(uiCalls, ui.DrawCalls());
        (*window)->Present();
      }
      WriteBenchPicture(render, int(place) + 1);
    }
  }
  state.counters["town_frame_ms[ms]"] = totalMs / double(std::max<int64_t>(frames, 1));
  state.counters["town_cpu_ms[ms]"] = cpuMs / double(std::max<int64_t>(frames, 1));
  state.counters["town_draw_calls[]"] = drawCalls;
  state.counters["town_ui_draw_calls[]"] = uiCalls;
  engine.reset();
  MainMenu::currentLvl = 1;
  std::filesystem::remove(prefs);
}

BENCHMARK(TownFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ct
